#include "host/ScriptParser.h"
#include "host/ScriptRunner.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;
using namespace host;
using testing_support::LoopbackServer;

namespace {

constexpr double scale = 2;

// Every load after the first is asked for and refused, so a tapped link is seen and the
// page stays.
class FirstPageOnly : public WebViewDelegate {
public:
    std::vector<std::string> asked;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest& request, WebViewNavigationType) override
    {
        asked.push_back(request.url);
        return asked.size() == 1;
    }
};

// The rows of a shot's pixels, 32-bit each, as cairo reads the PNG.
class Shot {
public:
    explicit Shot(const std::string& path)
        : m_image(cairo_image_surface_create_from_png(path.c_str()))
    {
        cairo_surface_flush(m_image);
    }
    ~Shot() { cairo_surface_destroy(m_image); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool isLoaded() const { return cairo_surface_status(m_image) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_image); }
    std::vector<std::uint32_t> row(int y) const
    {
        auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(m_image) + y * cairo_image_surface_get_stride(m_image));
        return { data, data + width() };
    }
    // Pixels darker than the page's white between two heights, in points.
    int inkBetween(double top, double bottom) const
    {
        int ink = 0;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
            for (std::uint32_t pixel : row(y))
                ink += (pixel & 0xFF) < 0xC0;
        return ink;
    }

private:
    cairo_surface_t* m_image;
};

class LongPageScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = testing_support::freshKeyWindow(320, 480);
        std::string html = "<title>兑换记录</title><body>";
        for (int row = 1; row <= 300; ++row)
            html += row % 10 == 5 ? "<p><a href=\"/row?n=" + std::to_string(row) + "\">商品 " + std::to_string(row) + "</a></p>" : "<p>第" + std::to_string(row) + "行</p>";
        server.reply("/long", { 200, "text/html; charset=utf-8", html + "</body>" });
        web = std::make_shared<WebView>(Rect { 0, 64, 320, 416 });
        web->setDelegate(pages);
        window->addSubview(web);
        web->loadRequest(URLRequest { server.url("/long") });
    }
    void TearDown() override
    {
        window.reset();
        RunLoop::main().runUntilIdle();
        Application::resetShared();
    }

    ScriptResult play(const std::string& script)
    {
        auto parsed = ScriptParser::parse(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ScriptRunner::Options options;
        options.shotsDirectory = home.root() + "/shots";
        options.scale = scale;
        options.log = &log;
        return ScriptRunner(options).run(parsed.steps);
    }
    std::string shot(const std::string& name) const { return home.root() + "/shots/" + name + ".png"; }

    testing_support::TempHome home;
    LoopbackServer server;
    std::shared_ptr<Window> window;
    std::shared_ptr<WebView> web;
    std::shared_ptr<FirstPageOnly> pages = std::make_shared<FirstPageOnly>();
    std::ostringstream log;
};

}

// A script's swipe scrolls a long web page as a finger would: the shot after it shows
// what lay 300 points further down where the page's top was, and a link that lay below
// the view is then within reach of a tap by its text.
TEST_F(LongPageScript, ASwipeBringsTheRowsFurtherDownIntoView)
{
    auto result = play("wait 1\nshot top\ntap text 商品 25");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.message.find("no label, button or link shows '商品 25'"), std::string::npos) << result.message;

    result = play("swipe 160 400 160 100\nwait 1\nshot scrolled\ntap text 商品 25\nwait 1");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(pages->asked.size(), 2u);
    EXPECT_EQ(pages->asked[1], server.url("/row?n=25"));

    Shot top(shot("top"));
    Shot scrolled(shot("scrolled"));
    ASSERT_TRUE(top.isLoaded() && scrolled.isLoaded());
    // The view's top 116 points now show what its bottom 116 points showed, pixel for
    // pixel; below them come rows that were not on screen.
    for (double y = 64; y < 180; y += 1 / scale)
        ASSERT_EQ(scrolled.row(static_cast<int>(y * scale)), top.row(static_cast<int>((y + 300) * scale))) << "at " << y << " points";
    EXPECT_GT(top.inkBetween(64, 480), 0);
    EXPECT_GT(scrolled.inkBetween(180, 480), top.inkBetween(364, 480));
}
