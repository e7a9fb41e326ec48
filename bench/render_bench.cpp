// Start-up to the first frame on screen, and the cost of painting one full screen at
// scale 2. Targets: the first frame within 100 ms of launching, a full screen within 8 ms.
// The first launch is cold, the first of its process; the second, warm, follows it in
// the same process. The last line sets the two side by side.

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define BENCH_HAS_APP 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double firstFrameTarget = 100;
constexpr double fullScreenTarget = 8;
constexpr int renders = 200;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Rows : public TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 50; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle);
        cell->textLabel()->setText("完善资料赚礼金 " + std::to_string(path.row));
        cell->detailTextLabel()->setText("填写完整的个人资料即可获得奖励，每个账号限一次。");
        return cell;
    }
};

// A list screen of the app's kind, for when the app's own screens are not there: a bar
// and rows of two labels each.
class ListScreen : public ApplicationDelegate {
public:
    std::shared_ptr<Window> window() const override { return m_window; }
    bool applicationDidFinishLaunchingWithOptions(Application&, const Value&) override
    {
        m_window = std::make_shared<Window>(Screen::mainBounds());
        m_window->setBackgroundColor(Color::white());
        auto bar = std::make_shared<View>(Rect { 0, 0, Screen::mainBounds().width(), 64 });
        bar->setBackgroundColor(Color::rgb(251, 75, 12));
        auto title = std::make_shared<Label>(Rect { 100, 20, Screen::mainBounds().width() - 200, 44 });
        title->setText("收益Profit");
        title->setTextColor(Color::white());
        title->setTextAlignment(TextAlignment::Center);
        bar->addSubview(title);
        auto table = std::make_shared<TableView>(Rect { 0, 64, Screen::mainBounds().width(), Screen::mainBounds().height() - 64 }, TableViewStyle::Plain);
        table->setDataSource(m_rows);
        table->setRowHeight(60);
        m_window->addSubview(table);
        m_window->addSubview(bar);
        m_window->makeKeyAndVisible();
        table->reloadData();
        return true;
    }

private:
    std::shared_ptr<Window> m_window;
    std::shared_ptr<Rows> m_rows = std::make_shared<Rows>();
};

std::shared_ptr<ApplicationDelegate> makeDelegate(bool& own)
{
#ifdef BENCH_HAS_APP
    own = true;
    return std::make_shared<AppDelegate>();
#else
    own = false;
    return std::make_shared<ListScreen>();
#endif
}

struct FirstFrame {
    double milliseconds { 0 };
    bool own { false };
};

// From making the delegate to the window's first frame painted, as the desktop host does.
FirstFrame launchToFirstFrame()
{
    auto start = Clock::now();
    FirstFrame result;
    auto delegate = makeDelegate(result.own);
    Application::shared().launch(delegate);
    RunLoop::main().runOnce();
    auto window = Application::shared().keyWindow();
    Renderer renderer(Screen::mainBounds().size, 2);
    if (window)
        renderer.render(*window);
    result.milliseconds = millisecondsSince(start);
    return result;
}

void printRenderTimes(const char* what)
{
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    Renderer renderer(Screen::mainBounds().size, 2);
    renderer.render(*window); // the pictures decoded once, as on screen
    std::vector<double> times;
    for (int i = 0; i < renders; ++i) {
        auto start = Clock::now();
        renderer.render(*window);
        times.push_back(millisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    double p95 = times[times.size() * 95 / 100];
    std::printf("full screen %s at scale 2 (%dx%d px): median %.2f ms, 95th %.2f ms, best %.2f ms (target %.0f ms: %s)\n", what,
        renderer.pixelWidth(), renderer.pixelHeight(), median, p95, times.front(), fullScreenTarget, median <= fullScreenTarget ? "met" : "missed");
}

void resetApp()
{
    RunLoop::main().runUntilIdle();
    RunLoop::main().reset();
    Application::resetShared();
}

}

int main()
{
    std::string home = (std::filesystem::temp_directory_path() / ("tallowick-render-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(home + "/home");
    auto& environment = AppEnvironment::shared();
    environment.setHomeDirectory(home + "/home");
    environment.setKeychainDirectory(home + "/keychain");
    environment.setServerBaseURL("http://127.0.0.1:9/app188/"); // nothing answers; replies fail at once
    environment.mutableDevice().screenWidth = 320;
    environment.mutableDevice().screenHeight = 568;
    RunLoop::main().useRealClock();

    // First launch: the guide (or the stand-in list) in a fresh process, so the fonts,
    // the pictures and the memory they take are used for the first time.
    FirstFrame cold = launchToFirstFrame();
    std::printf("launch to first frame (%s, cold): %.1f ms (target %.0f ms: %s)\n", cold.own ? "first-run guide" : "list screen",
        cold.milliseconds, firstFrameTarget, cold.milliseconds <= firstFrameTarget ? "met" : "missed");
    printRenderTimes(cold.own ? "first-run guide" : "list screen");

    if (cold.own) {
        // A signed-in user: the four-tab shell on the profit tab, in the same process.
        resetApp();
        UserDefaults::standard().setObject("isGuided", Value("YES"));
        UserDefaults::standard().setObject("isLogined", Value("YES"));
        UserDefaults::standard().setObject("phoneNumber", Value("13800000000"));
        FirstFrame warm = launchToFirstFrame();
        std::printf("launch to first frame (tab shell, warm): %.1f ms (target %.0f ms: %s)\n", warm.milliseconds, firstFrameTarget,
            warm.milliseconds <= firstFrameTarget ? "met" : "missed");
        printRenderTimes("tab shell");
        std::printf("first frame cold %.1f ms, warm %.1f ms, cold/warm %.2f\n", cold.milliseconds, warm.milliseconds,
            warm.milliseconds > 0 ? cold.milliseconds / warm.milliseconds : 0.0);
    }
    resetApp();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
