#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

using namespace testing_support;
using platform::Rect;

namespace {

class DesktopWindow : public DesktopAppFixture { };

}

// A first run as a person has it: the guide swiped through with the mouse, its button
// clicked, the number typed into the login screen's phone field; the shot shows the typed
// digits in the field, and the window manager's close ends the app with status 0.
TEST_F(DesktopWindow, GuideToLoginWithMouseAndKeysThenClose)
{
    standin::ServerOptions options;
    options.port = 0;
    options.dataDir = m_home.root() + "/standin-data";
    options.logRequests = false;
    standin::StandinServer server(options);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(launch("http://127.0.0.1:" + std::to_string(server.port()) + "/app188/"));

    std::string geometry;
    ASSERT_TRUE(xdotool({ "getwindowgeometry", "--shell", m_window }, &geometry));
    EXPECT_NE(geometry.find("WIDTH=640\n"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=1136\n"), std::string::npos) << geometry;

    // Each swipe turns one page: past half a page it settles on the next, whatever its
    // speed; the last page's button sits under the click from 7/8 of the turn on.
    ASSERT_TRUE(swipe({ 300, 300 }, { 20, 300 }));
    ASSERT_TRUE(swipe({ 300, 300 }, { 20, 300 }));
    ASSERT_TRUE(click({ 160, 473 })); // 开始赚钱
    ASSERT_TRUE(click({ 175, 207 })); // the phone field
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", m_window }));

    const Rect phoneField { 67.5, 184, 215, 46 };
    const ShotImage::Rgb textColour { 50, 50, 50 };
    const ShotImage::Rgb caretColour { 0, 122, 255 };
    auto empty = screenshot();
    ASSERT_TRUE(empty && empty->isLoaded()) << everything();
    EXPECT_GT(empty->count(caretColour, phoneField), 0) << "the phone field did not take the keyboard";
    int textBefore = empty->count(textColour, phoneField);

    ASSERT_TRUE(xdotool({ "type", "13800138000" }));
    auto typed = screenshot();
    ASSERT_TRUE(typed && typed->isLoaded()) << everything();
    EXPECT_GT(typed->count(textColour, phoneField), textBefore + 200) << "the digits are not in the field";

    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    expectEnd(0, "");
}

// Every way out of the window, taken while the login screen's first request is still
// waiting for its reply, ends the run in order: the network's thread stopped and the
// reply dropped before anything is torn down, with the status that says how it ended.
TEST_F(DesktopWindow, EveryWayOutEndsInOrderWithARequestInFlight)
{
    struct Case {
        const char* way;
        std::function<void()> take;
        int status;
        const char* said;
    };
    const Case cases[] = {
        { "SIGTERM", [this] { m_app->signal(SIGTERM); }, 0, "tallowick: stopped by SIGTERM" },
        { "Ctrl-C", [this] { m_app->signal(SIGINT); }, 0, "tallowick: stopped by SIGINT" },
        { "window destroyed from outside", [this] { EXPECT_TRUE(xdotool({ "windowclose", m_window })); }, 0,
            "tallowick: the window was closed from outside" },
        { "connection killed", [this] { EXPECT_TRUE(xdotool({ "windowkill", m_window })); }, 1,
            "tallowick: lost the connection to the display" },
        { "display gone", [this] { m_display->stop(); }, 1, "tallowick: lost the connection to the display" },
        // The app waits for answers that never come, in its loop or in closing the
        // window; asked twice, it does not wait for them.
        { "display stopped answering, then Ctrl-C and SIGTERM",
            [this] {
                ASSERT_TRUE(m_display->freeze());
                m_app->signal(SIGINT);
                m_app->signal(SIGTERM);
            },
            0, leftAtOnce },
    };
    // Past the guide on an earlier run: the login screen comes first.
    platform::UserDefaults::standard().setObject("isGuided", platform::Value("YES"));
    platform::UserDefaults::standard().synchronize();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        if (!m_display)
            startDisplay();
        ASSERT_TRUE(m_display->isRunning()) << m_display->problem();
        LoopbackServer server;
        server.replyToAction("getConfig", ScriptedReply::unanswered());
        ASSERT_TRUE(launch(server.appBaseURL()));
        ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("getConfig"), ChildProcess::patience)) << everything();

        c.take();
        expectEnd(c.status, c.said);
        m_app.reset();
        m_display.reset();
    }
}

// The close from outside with a window manager running: the window goes while SDL still
// takes it for mapped, and closing it must not wait for an unmapping that never comes.
// Repeated, as only some runs met it.
TEST_F(DesktopWindow, WindowDestroyedUnderAWindowManagerEndsTheRun)
{
    constexpr int runs = 4;
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        startManagedDisplay();
        if (IsSkipped())
            return;
        LoopbackServer server;
        ASSERT_TRUE(launch(server.appBaseURL()));
        // As a person has it: the window in front, with the focus, when it goes.
        ASSERT_TRUE(xdotool({ "windowactivate", "--sync", m_window }));
        ASSERT_TRUE(xdotool({ "windowclose", m_window }));
        expectEnd(0, "tallowick: the window was closed from outside");
        m_app.reset();
        m_display.reset();
    }
}

// Without a display the command says first which display it could not open, or that
// none is named, and ends with status 1, instead of running on SDL's off-screen driver
// where nobody sees it, or leaving the Wayland library's complaint about
// XDG_RUNTIME_DIR as its first word; a driver that the user names is taken, and a stop
// signal ends that run as it ends one in a window.
TEST(DesktopWithoutDisplay, SaysSoUnlessADriverIsNamed)
{
#ifndef TALLOWICK_DESKTOP
    GTEST_SKIP() << "the command was built without SDL2 and X11: it has no window";
#endif
    TempHome home;
    LoopbackServer server;
    // No Wayland server in reach either, whatever the desktop the tests run on.
    auto environment = home.childEnvironment();
    const std::string runtime = home.root() + "/runtime";
    std::filesystem::create_directories(runtime);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    const std::vector<std::string> command { TALLOWICK_BINARY, "--server", server.appBaseURL() };

    // An X display on a loopback port that is taken but never listens: refused at once.
    int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_GT(ntohs(address.sin_port), 6000);
    const std::string absentX = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
    const std::string headless = "; run a script with --headless instead";

    const struct {
        const char* how;
        std::vector<std::string> environment;
        std::string firstLine;
    } cases[] = {
        { "unset", { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR" },
            "tallowick: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + headless },
        { "empty", { "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER" },
            "tallowick: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + headless },
        { "an X server that is not there", { "DISPLAY=" + absentX, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR" },
            "tallowick: cannot open display " + absentX + " (DISPLAY)" + headless },
        { "a Wayland server that is not there", { "DISPLAY", "WAYLAND_DISPLAY=wayland-absent", "SDL_VIDEODRIVER" },
            "tallowick: cannot open display wayland-absent (WAYLAND_DISPLAY)" + headless },
        { "neither there", { "DISPLAY=" + absentX, "WAYLAND_DISPLAY=wayland-absent", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR" },
            "tallowick: cannot open display " + absentX + " (DISPLAY) or wayland-absent (WAYLAND_DISPLAY; XDG_RUNTIME_DIR is not set)" + headless },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto withoutDisplay = environment;
        withoutDisplay.insert(withoutDisplay.end(), c.environment.begin(), c.environment.end());
        ChildProcess app(command, withoutDisplay);
        auto status = app.waitForExit();
        ASSERT_TRUE(status) << app.output() << app.errors();
        EXPECT_EQ(*status, 1) << app.output() << app.errors();
        EXPECT_EQ(app.output(), "") << "nothing comes before the reason";
        std::istringstream errors(app.errors());
        std::string firstLine;
        std::getline(errors, firstLine);
        EXPECT_EQ(firstLine, c.firstLine) << app.errors();
        EXPECT_EQ(app.errors().find("XDG_RUNTIME_DIR is invalid"), std::string::npos) << app.errors();
    }
    ::close(taken);

    environment.insert(environment.end(), { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen" });
    ChildProcess app(command, environment);
    ASSERT_TRUE(app.waitForOutput("tallowick: mouse = finger")) << app.output() << app.errors();
    app.signal(SIGTERM);
    auto status = app.waitForExit();
    ASSERT_TRUE(status) << "still running after the signal\n" << app.output();
    EXPECT_EQ(*status, 0) << app.output() << "\n--- errors ---\n" << app.errors();
    EXPECT_NE(app.output().find("tallowick: stopped by SIGTERM"), std::string::npos) << app.output();
    EXPECT_EQ(app.errors().find("Sanitizer"), std::string::npos) << app.errors();
}
