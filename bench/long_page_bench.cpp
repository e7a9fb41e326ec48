// What a long page costs in the web view once it has arrived: 50 000 short paragraphs
// (about 1.3 MB; the third and every tenth after it a link) in a web view 320 points
// wide, as a mall page sits under its bar. Goals: the first layout costs at most what
// the parse costs, and a repaint, a scroll step and a tap each take at most 2 ms median.
//
// - parse: the page parsed alone (on its own thread in the app), the median of three.
// - load: from asking for the page to the loop being idle with the page on show, then
//   its first draw and the window's first frame; the parse is part of the load.
// - first layout: what a parsed page costs the web view before its first draw, held
//   against the parse; and the page laid out afresh at a new width and drawn.
// - repaint: the web view drawn again as it stands, into a recording painter (what the
//   view itself costs), and the whole window painted into pixels at scale 2 (what a
//   frame at the window costs, text rendering included).
// - scroll step: one move of a drag (10 points) followed by the web view's draw; and
//   one notch of the mouse wheel (40 points, as the desktop host turns it) and a draw.
// - tap: a finger down and up on a link (whose load the delegate refuses).
// The steps are timed at the top of the page and again halfway down it; the jumps there
// and on to the end measure the whole page, which no step of a user's does at once.
//
// Usage: long_page_bench [paragraphs]

#include "bench/BenchHome.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/PageLayout.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double stepGoal = 2; // ms, median
// Each figure is sampled until this much time went into it, and at least this often.
constexpr double sampleSeconds = 2;
constexpr int leastSamples = 3;
constexpr int mostSamples = 400;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figure {
    double median { 0 };
    double worst { 0 };
    int samples { 0 };
};

// `prepare` runs untimed before each timed `step`.
Figure sample(const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    auto began = Clock::now();
    while (times.size() < static_cast<std::size_t>(mostSamples)
        && (times.size() < static_cast<std::size_t>(leastSamples) || millisecondsSince(began) < sampleSeconds * 1000)) {
        if (prepare)
            prepare();
        auto start = Clock::now();
        step();
        times.push_back(millisecondsSince(start));
    }
    return { median(times), *std::max_element(times.begin(), times.end()), static_cast<int>(times.size()) };
}

void print(const char* what, const Figure& figure, bool goal)
{
    std::printf("  %-44s %10.3f ms median, %10.3f ms worst, %3d runs%s\n", what, figure.median, figure.worst, figure.samples,
        goal ? (figure.median <= stepGoal ? "  (goal met)" : "  (GOAL MISSED)") : "");
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return 0;
}

std::string longPage(int paragraphs)
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>兑换记录</title></head><body>\n";
    for (int i = 1; i <= paragraphs; ++i) {
        if (i % 10 == 3)
            html += "<p><a href=\"/item?id=" + std::to_string(i) + "\">商品 " + std::to_string(i) + "</a></p>\n";
        else
            html += "<p>第" + std::to_string(i) + "段短文</p>\n";
    }
    return html + "</body></html>\n";
}

// Refuses every load after the first, so a tapped link leaves the page on show.
class FirstPageOnly : public WebViewDelegate {
public:
    bool failed { false };
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest&, WebViewNavigationType) override { return m_loads++ == 0; }
    void webViewDidFailLoadWithError(WebView&, const WebViewError& error) override {
        std::printf("the page failed to load: %d %s\n", error.code, error.description.c_str());
        failed = true;
    }

private:
    int m_loads { 0 };
};

void measureSteps(Window& window, WebView& web, Renderer& renderer, const char* where)
{
    std::printf("%s\n", where);
    print("repaint, the web view", sample([&] { RecordingPainter painter; painter.record(web); }), true);
    print("repaint, the window in pixels (scale 2)", sample([&] { renderer.render(window); }), false);

    // A drag that goes on moving the page up, 10 points a frame, from the middle of the
    // view; each move is drawn.
    Point middle = web.convertPointToView(Point { web.bounds().midX(), web.bounds().midY() }, nullptr);
    double fingerY = middle.y;
    window.touchDown({ middle.x, fingerY });
    fingerY -= 20; // past the drag's threshold
    window.touchMove({ middle.x, fingerY });
    print("scroll step, a drag's move and a draw", sample([&] {
        fingerY -= 10;
        window.touchMove({ middle.x, fingerY });
        RecordingPainter painter;
        painter.record(web);
    }), true);
    window.touchUp({ middle.x, fingerY });
    RunLoop::main().runUntilIdle();

    print("scroll step, a wheel notch and a draw", sample([&] {
        // As the desktop host turns a notch of the wheel.
        UIDriver::scrollWheel(window, middle, { 0, 40 });
        RecordingPainter painter;
        painter.record(web);
    }), true);

    auto links = web.links();
    if (links.empty()) {
        std::printf("  no link shows to tap\n");
        return;
    }
    Point link = web.convertPointToView(links.front().frame.center(), nullptr);
    print("tap on a link", sample([&] {
        window.touchDown(link);
        window.touchUp(link);
    }, [] { RunLoop::main().runUntilIdle(); }), true);
    RunLoop::main().runUntilIdle();
}

}

int main(int argc, char** argv)
{
    int paragraphs = argc > 1 ? std::atoi(argv[1]) : 50000;
    BenchHome home("long-page-bench");
    auto& device = AppEnvironment::shared().mutableDevice();
    device.screenWidth = 320;
    device.screenHeight = 568;
    RunLoop::main().useManualClock(std::chrono::system_clock::now());

    // A busy machine may take longer over the parse than the web view allows; the page,
    // not the parse, is measured here.
    GumboArena::Budget budget = WebView::parseBudget();
    budget.time = std::chrono::seconds(60);
    WebView::setParseBudget(budget);

    std::string html = longPage(paragraphs);
    std::printf("long_page_bench: %d paragraphs, %.2f MB of HTML, a web view 320 x 504 points under a 64-point bar\n", paragraphs, html.size() / 1048576.0);

    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto web = std::make_shared<WebView>(Rect { 0, 64, 320, 504 });
    window->addSubview(web);
    auto delegate = std::make_shared<FirstPageOnly>();
    web->setDelegate(delegate);
    Renderer renderer(window->bounds().size, 2);

    double before = residentMegabytes();
    auto start = Clock::now();
    web->loadHTMLString(html, "http://127.0.0.1/crecord/record");
    RunLoop::main().runUntilIdle();
    double loaded = millisecondsSince(start);
    if (delegate->failed)
        return 1;
    start = Clock::now();
    {
        RecordingPainter painter;
        painter.record(*web);
    }
    double firstDraw = millisecondsSince(start);
    start = Clock::now();
    renderer.render(*window);
    double firstFrame = millisecondsSince(start);
    std::printf("load, to the page on show (parse included)     %10.1f ms\n", loaded);
    std::printf("first draw of the web view                     %10.1f ms\n", firstDraw);
    std::printf("first frame of the window in pixels            %10.1f ms\n", firstFrame);
    std::printf("resident memory: %.1f MB before the load, %.1f MB with the page on show\n", before, residentMegabytes());

    std::vector<double> parses;
    std::vector<double> firstLayouts;
    for (int i = 0; i < 3; ++i) {
        start = Clock::now();
        auto document = HtmlDocument::parse(html, WebView::parseBudget());
        parses.push_back(millisecondsSince(start));
        if (!document) {
            std::printf("the page is past the parse budget\n");
            return 1;
        }
        // What a new page costs the web view before its first draw: its pieces taken
        // from the document and those of the first screen measured.
        start = Clock::now();
        PageLayout layout(*document);
        layout.setWidth(web->bounds().width());
        layout.layOutThrough(web->bounds().height());
        firstLayouts.push_back(millisecondsSince(start));
    }
    double parse = median(parses);
    double firstLayout = median(firstLayouts);
    std::printf("parse alone                                    %10.1f ms median of 3\n", parse);
    std::printf("first layout                                   %10.1f ms median of 3  %s\n", firstLayout,
        firstLayout <= parse ? "(goal met: at most the parse)" : "(GOAL MISSED: more than the parse)");

    // The page laid out afresh at a new width (one narrower, then back) and drawn.
    std::vector<double> layouts;
    for (double width : { 319.0, 320.0, 319.0, 320.0 }) {
        start = Clock::now();
        web->setFrame({ 0, 64, width, 504 });
        RecordingPainter painter;
        painter.record(*web);
        layouts.push_back(millisecondsSince(start));
    }
    std::printf("layout at a new width and its draw             %10.1f ms median of 4\n", median(layouts));

    measureSteps(*window, *web, renderer, "at the top of the page:");
    // A jump measures every piece above where it lands, once; a drag or the wheel never
    // jumps that far in one step.
    start = Clock::now();
    web->setContentOffset({ 0, web->maximumContentOffset().y / 2 });
    double halfway = millisecondsSince(start);
    std::printf("a jump halfway down the page                   %10.1f ms\n", halfway);
    measureSteps(*window, *web, renderer, "halfway down the page:");
    start = Clock::now();
    while (web->contentOffset().y < web->maximumContentOffset().y)
        web->setContentOffset({ 0, web->maximumContentOffset().y });
    double rest = millisecondsSince(start);
    std::printf("a jump on to its end                           %10.1f ms\n", rest);
    std::printf("the whole page measured, at one width          %10.1f ms (%.0f points tall)\n", halfway + rest, web->contentSize().height);
    return 0;
}
