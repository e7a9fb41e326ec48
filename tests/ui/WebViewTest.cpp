#include "tests/ui/UITest.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ParseGate.h"

#include <algorithm>
#include <functional>
#include <optional>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ParseGate;
using testing_support::ScriptedReply;

namespace {

const char* const mallPage = R"(<!DOCTYPE html>
<html><head>
  <title>
    积分商城  首页
  </title>
  <meta id="duiba-share-url" name="share" content="http://m.example/item|http://m.example/t.png|好物|限时兑换">
</head><body><p>欢迎来到积分商城</p><a href="/item?dbnewopen">兑换</a></body></html>)";

ScriptedReply redirectTo(const std::string& location)
{
    ScriptedReply reply { 302, "text/html", "" };
    reply.headers.emplace_back("Location", location);
    return reply;
}

class PageWatcher : public WebViewDelegate {
public:
    std::vector<std::pair<std::string, WebViewNavigationType>> decisions;
    std::vector<std::string> events;
    std::vector<int> failures;
    std::function<bool(const std::string&)> allow = [](const std::string&) { return true; };

    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest& request, WebViewNavigationType type) override
    {
        decisions.emplace_back(request.url, type);
        return allow(request.url);
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView& view) override { events.push_back("finish " + view.stringByEvaluatingJavaScriptFromString("document.title")); }
    void webViewDidFailLoadWithError(WebView&, const WebViewError& error) override
    {
        events.push_back("fail");
        failures.push_back(error.code);
    }
};

class WebViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        server.reply("/mall", { 200, "text/html; charset=utf-8", mallPage });
        server.reply("/second", { 200, "text/html", "<title>第二页</title>" });
        web = std::make_shared<WebView>(Rect { 0, 64, 320, 504 });
        window->addSubview(web);
        web->setDelegate(watcher);
    }
    void TearDown() override
    {
        if (m_savedBudget)
            WebView::setParseBudget(*m_savedBudget);
        UITest::TearDown();
    }
    // For this test only.
    void useParseBudget(const GumboArena::Budget& budget)
    {
        if (!m_savedBudget)
            m_savedBudget = WebView::parseBudget();
        WebView::setParseBudget(budget);
    }
    void load(const std::string& path)
    {
        web->loadRequest(URLRequest { server.url(path) });
        runUntilIdle();
    }
    LoopbackServer server;
    std::shared_ptr<PageWatcher> watcher = std::make_shared<PageWatcher>();
    std::shared_ptr<WebView> web;
    std::optional<GumboArena::Budget> m_savedBudget;
};

}

TEST_F(WebViewTest, LoadsAPageAfterItsDecisionAndAnswersItsScripts)
{
    web->loadRequest(URLRequest { server.url("/mall") });
    EXPECT_TRUE(watcher->decisions.empty()); // nothing before the run loop turns
    runUntilIdle();
    ASSERT_EQ(watcher->decisions.size(), 1u);
    EXPECT_EQ(watcher->decisions[0].second, WebViewNavigationType::Other);
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "start", "finish 积分商城 首页" }));
    EXPECT_EQ(web->request().url, server.url("/mall"));
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().header("User-Agent"), WebView::defaultUserAgent());

    struct Case {
        const char* script;
        const char* result;
    } cases[] = {
        { "document.getElementById('duiba-share-url').getAttribute('content');", "http://m.example/item|http://m.example/t.png|好物|限时兑换" },
        { "document.getElementsByName(\"share\")[0].content", "http://m.example/item|http://m.example/t.png|好物|限时兑换" },
        { "document.getElementById('missing').getAttribute('content');", "" },
        { "document.getElementsByName('share')[1].content", "" },
        { "window.alert('x')", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(c.script), c.result) << c.script;

    // Later loads carry the registered user agent.
    std::string agent = WebView::defaultUserAgent() + " Duiba/1.0.1";
    UserDefaults::standard().registerDefaults({ { "UserAgent", agent } });
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), agent);
    load("/second");
    EXPECT_EQ(server.lastRequest().header("User-Agent"), agent);

    // A load goes out with the user agent of the moment it was asked for, and so do its
    // redirects; one registered meanwhile is for the loads that follow.
    server.reply("/hop", redirectTo("/second"));
    server.clearRequests();
    web->loadRequest(URLRequest { server.url("/hop") });
    UserDefaults::standard().registerDefaults({ { "UserAgent", WebView::defaultUserAgent() } });
    runUntilIdle();
    ASSERT_EQ(server.requestsTo("/hop").size(), 1u);
    ASSERT_EQ(server.requestsTo("/second").size(), 1u);
    EXPECT_EQ(server.requestsTo("/hop").front().header("User-Agent"), agent);
    EXPECT_EQ(server.requestsTo("/second").front().header("User-Agent"), agent);
    load("/second");
    EXPECT_EQ(server.lastRequest().header("User-Agent"), WebView::defaultUserAgent());
}

TEST_F(WebViewTest, ARefusedLinkLeavesThePageAsItWas)
{
    load("/mall");
    server.clearRequests();
    watcher->events.clear();
    watcher->allow = [](const std::string& url) { return url.find("dbnewopen") == std::string::npos; };

    web->followLink("/item?dbnewopen");
    runUntilIdle();
    EXPECT_EQ(watcher->decisions.back(), std::make_pair(server.url("/item?dbnewopen"), WebViewNavigationType::LinkClicked));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(watcher->events.empty());
    EXPECT_EQ(web->request().url, server.url("/mall"));

    web->followLink("second");
    runUntilIdle();
    EXPECT_EQ(web->request().url, server.url("/second"));
    ASSERT_TRUE(web->canGoBack());
    web->goBack();
    runUntilIdle();
    EXPECT_EQ(watcher->decisions.back().second, WebViewNavigationType::BackForward);
    EXPECT_EQ(watcher->events.back(), "finish 积分商城 首页");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, RedirectsAreDecidedHopByHop)
{
    server.reply("/login", redirectTo("/autoLogin/autologin?uid=1"));
    server.reply("/autoLogin/autologin", redirectTo("/mall"));
    load("/login");
    std::vector<std::string> urls;
    for (const auto& [url, type] : watcher->decisions)
        urls.push_back(url);
    EXPECT_EQ(urls, (std::vector<std::string> { server.url("/login"), server.url("/autoLogin/autologin?uid=1"), server.url("/mall") }));
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "start", "finish 积分商城 首页" }));
    EXPECT_EQ(web->request().url, server.url("/mall"));

    watcher->events.clear();
    watcher->allow = [](const std::string& url) { return url.find("autologin") == std::string::npos; };
    load("/login");
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "start", "fail" }));
    EXPECT_EQ(watcher->failures, (std::vector<int> { 102 }));
    EXPECT_EQ(web->request().url, server.url("/mall"));
}

TEST_F(WebViewTest, AFailedLoadIsReportedAndAnErrorPageStillShows)
{
    web->loadRequest(URLRequest { "http://127.0.0.1:1/mall" });
    runUntilIdle();
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "start", "fail" }));
    EXPECT_EQ(watcher->failures, (std::vector<int> { -1004 }));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");

    server.reply("/gone", { 404, "text/html", "<title>页面不存在</title>" });
    load("/gone");
    EXPECT_EQ(watcher->events.back(), "finish 页面不存在");

    web->loadHTMLString("<title>本地</title><p>离线</p>");
    runUntilIdle();
    EXPECT_EQ(watcher->decisions.back().first, "about:blank");
    EXPECT_EQ(watcher->events.back(), "finish 本地");
}

// A page past the parse budget fails as one over the size cap does: the failure callback
// with the same error, nothing of it shown, the page on show kept. The budget here is
// bytes, so that nothing waits on the clock.
TEST_F(WebViewTest, APagePastTheParseBudgetFailsAsOneOverTheSizeCap)
{
    GumboArena::Budget budget = WebView::parseBudget();
    budget.bytes = 256 << 10;
    useParseBudget(budget);
    std::string tangled = "<title>乱</title><p>before</p>";
    for (int i = 0; i < 5000; ++i)
        tangled += "<b class=x>";
    server.reply("/tangled", { 200, "text/html", tangled });
    server.reply("/huge", { 200, "text/html", std::string((16u << 20) + 1, 'x') });
    load("/mall");
    for (const char* path : { "/huge", "/tangled", "" }) {
        SCOPED_TRACE(path);
        watcher->events.clear();
        watcher->failures.clear();
        if (*path)
            load(path);
        else {
            web->loadHTMLString(tangled, server.url("/tangled"));
            runUntilIdle();
        }
        EXPECT_EQ(watcher->events, (std::vector<std::string> { "start", "fail" }));
        EXPECT_EQ(watcher->failures, (std::vector<int> { -1103 }));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(web->request().url, server.url("/mall"));
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "积分商城 首页");
        EXPECT_FALSE(web->canGoBack());
    }
    // A page within the budget still loads after them.
    load("/second");
    EXPECT_EQ(watcher->events.back(), "finish 第二页");
    EXPECT_TRUE(web->canGoBack());
}

// A newer load, stopLoading and the view's going each end the parse under way, held at
// an allocation here, and whatever it would have given is dropped: the newer page, or the
// page on show, stands. The budget has no clock, so only the gate decides.
TEST_F(WebViewTest, AParseNoLongerWantedEndsAndItsResultIsDropped)
{
    GumboArena::Budget budget = WebView::parseBudget();
    budget.time = GumboArena::Budget {}.time;
    useParseBudget(budget);
    const std::size_t block = 64 << 10;
    server.reply("/slow", { 200, "text/html", ParseGate::pageWithSlowText(2000, block) });
    enum class Then { NewerLoad, Stop, ViewGoes };
    const struct {
        const char* name;
        Then then;
        std::vector<std::string> events;
        const char* title; // of the page on show after
    } cases[] = {
        { "a newer load", Then::NewerLoad, { "start", "fail", "start", "finish 第二页" }, "第二页" },
        { "stopLoading", Then::Stop, { "start" }, "积分商城 首页" },
        { "the view goes", Then::ViewGoes, { "start" }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web = std::make_shared<WebView>(Rect { 0, 64, 320, 504 });
        window->addSubview(web);
        web->setDelegate(watcher);
        load("/mall");
        watcher->events.clear();
        ParseGate gate(block);
        load("/slow");
        std::size_t held = gate.waitUntilHeld();
        switch (c.then) {
        case Then::NewerLoad:
            load("/second");
            break;
        case Then::Stop:
            web->stopLoading();
            runUntilIdle();
            break;
        case Then::ViewGoes:
            web->removeFromSuperview();
            web.reset();
            break;
        }
        gate.release();
        runUntilIdle();
        EXPECT_EQ(gate.stepsAtEnd(), held) << "the run went on past the gate";
        EXPECT_EQ(watcher->events, c.events);
        if (web) {
            EXPECT_FALSE(web->isLoading());
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), c.title);
            web->removeFromSuperview();
        }
    }
}

// The page shows its text a block under the other and each link on its own line; a tap
// on a link follows it as a tapped link, a touch that leaves the link follows nothing.
TEST_F(WebViewTest, ATapOnALinkFollowsIt)
{
    server.reply("/links", { 200, "text/html",
                                "<title>商城</title><body><p>欢迎 <b>光临</b></p>"
                                "<ul><li><a href=\"/item?dbnewopen\">好物 一件</a></li><li>说明<a href=\"second\">下一页</a>完</li></ul>"
                                "<a name=\"anchor\">不是链接</a><a href=\"/empty\"> </a><script>var x = 1;</script></body>" });
    load("/links");
    std::vector<std::pair<std::string, std::optional<std::string>>> blocks;
    for (const auto& block : web->document().blocks())
        blocks.emplace_back(block.text, block.href);
    EXPECT_EQ(blocks, (decltype(blocks) { { "欢迎 光临", std::nullopt }, { "好物 一件", "/item?dbnewopen" }, { "说明", std::nullopt }, { "下一页", "second" }, { "完", std::nullopt }, { "不是链接", std::nullopt } }));

    auto links = web->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].text, "好物 一件");
    EXPECT_GT(links[0].frame.minY(), 30); // under the title and the first paragraph
    EXPECT_GT(links[1].frame.minY(), links[0].frame.maxY());
    Point second = web->convertPointToView(links[1].frame.center(), nullptr);
    Point first = web->convertPointToView(links[0].frame.center(), nullptr);

    watcher->decisions.clear();
    window->touchDown(first);
    window->touchUp(second); // let go on another link
    window->touchDown({ 160, 540 });
    window->touchUp({ 160, 540 }); // below the page's text
    runUntilIdle();
    EXPECT_TRUE(watcher->decisions.empty());

    ASSERT_TRUE(UIDriver::tapPoint(*window, second));
    runUntilIdle();
    ASSERT_EQ(watcher->decisions.size(), 1u);
    EXPECT_EQ(watcher->decisions[0], std::make_pair(server.url("/second"), WebViewNavigationType::LinkClicked));
    EXPECT_EQ(web->request().url, server.url("/second"));
}

namespace {

// A page of `rows` short paragraphs, every tenth (the 5th, 15th, ...) a link.
std::string longPage(int rows)
{
    std::string html = "<title>兑换记录</title><body>";
    for (int row = 1; row <= rows; ++row) {
        if (row % 10 == 5)
            html += "<p><a href=\"/row?n=" + std::to_string(row) + "\">商品 " + std::to_string(row) + "</a></p>";
        else
            html += "<p>第" + std::to_string(row) + "行</p>";
    }
    return html + "</body>";
}

// A page of 2000 paragraphs, the first 20 several lines long and the others one line:
// a page whose height, reckoned from its first screenful, shrinks as it is scrolled.
std::string tallThenShortPage()
{
    std::string html = "<title>说明</title><body>";
    for (int row = 1; row <= 20; ++row)
        html += "<p>" + std::to_string(row) + " " + std::string(60, 'x') + " " + std::string(60, 'y') + " " + std::string(60, 'z') + "</p>";
    for (int row = 21; row <= 2000; ++row)
        html += "<p>第" + std::to_string(row) + "行</p>";
    return html + "</body>";
}

// What the web view draws, in window coordinates, clipped away or not.
std::vector<PaintEntry> textsDrawn(WebView& web)
{
    RecordingPainter painter;
    painter.record(web);
    std::vector<PaintEntry> texts;
    for (const auto& entry : painter.entries())
        if (entry.kind == PaintEntry::Kind::Text)
            texts.push_back(entry);
    return texts;
}

std::vector<std::string> textsOf(const std::vector<PaintEntry>& entries)
{
    std::vector<std::string> texts;
    for (const auto& entry : entries)
        texts.push_back(entry.text);
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}

// A page far taller than the view moves with the finger and shows the rows that come
// into view, drawing only what lies within the view, and a tap there follows the link
// drawn under it. The page ends where its last row does, however far it is, and a
// narrower view lays it out again at its new width.
TEST_F(WebViewTest, ALongPageScrollsWithTheFingerAndDrawsOnlyWhatShows)
{
    server.reply("/long", { 200, "text/html; charset=utf-8", longPage(2000) });
    load("/long");
    const Rect onScreen = web->frame();
    auto onlyInView = [&](const std::vector<PaintEntry>& drawn) {
        for (const auto& entry : drawn)
            if (!entry.rect.intersects(onScreen))
                return ::testing::AssertionFailure() << "'" << entry.text << "' drawn at " << entry.rect.description() << ", outside the view";
        for (const auto& link : web->links())
            if (!link.frame.intersects(web->bounds()))
                return ::testing::AssertionFailure() << "the link '" << link.text << "' at " << link.frame.description() << " is outside the view";
        return ::testing::AssertionSuccess();
    };

    auto top = textsDrawn(*web);
    EXPECT_TRUE(onlyInView(top));
    EXPECT_EQ(top.front().text, "兑换记录");
    EXPECT_TRUE(has(textsOf(top), "第1行"));
    EXPECT_TRUE(has(textsOf(top), "商品 5"));
    EXPECT_FALSE(has(textsOf(top), "第30行"));

    // The finger goes up 300 points and the page with it; it stays where it was left.
    ASSERT_TRUE(UIDriver::swipe(*window, { 160, 500 }, { 160, 200 }, 10));
    advance(std::chrono::seconds(1));
    EXPECT_DOUBLE_EQ(web->contentOffset().y, 300);
    auto moved = textsDrawn(*web);
    EXPECT_TRUE(onlyInView(moved));
    EXPECT_FALSE(has(textsOf(moved), "第1行"));
    EXPECT_TRUE(has(textsOf(moved), "第30行"));
    auto links = web->links();
    auto further = std::find_if(links.begin(), links.end(), [](const WebView::Link& link) { return link.text == "商品 25"; });
    ASSERT_NE(further, links.end());

    watcher->decisions.clear();
    watcher->allow = [](const std::string& url) { return url.find("/row") == std::string::npos; };
    ASSERT_TRUE(UIDriver::tapPoint(*window, web->convertPointToView(further->frame.center(), nullptr)));
    runUntilIdle();
    ASSERT_EQ(watcher->decisions.size(), 1u);
    EXPECT_EQ(watcher->decisions[0], std::make_pair(server.url("/row?n=25"), WebViewNavigationType::LinkClicked));

    // The wheel's way, straight to the end: the page's last row ends 8 points above it.
    for (int step = 0; step < 10 && web->contentOffset().y < web->maximumContentOffset().y; ++step)
        web->setContentOffset(web->maximumContentOffset());
    auto end = textsDrawn(*web);
    EXPECT_TRUE(onlyInView(end));
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().text, "第2000行");
    EXPECT_DOUBLE_EQ(end.back().rect.maxY() + 8, onScreen.maxY());

    web->setFrame({ 0, 64, 160, 504 });
    for (const auto& link : web->links())
        EXPECT_DOUBLE_EQ(link.frame.width(), 160 - 16) << link.text;
}

// A page gone back to shows where it was left; a new page shows from its top.
TEST_F(WebViewTest, GoingBackShowsThePageWhereItWasLeft)
{
    server.reply("/long", { 200, "text/html; charset=utf-8", longPage(400) });
    server.reply("/row", { 200, "text/html; charset=utf-8", longPage(400) });
    load("/long");
    web->setContentOffset({ 0, 1000 });
    auto left = textsOf(textsDrawn(*web));

    web->followLink("/row?n=45");
    runUntilIdle();
    EXPECT_EQ(web->request().url, server.url("/row?n=45"));
    EXPECT_EQ(web->contentOffset().y, 0);
    EXPECT_TRUE(has(textsOf(textsDrawn(*web)), "第1行"));

    web->goBack();
    runUntilIdle();
    EXPECT_EQ(web->request().url, server.url("/long"));
    EXPECT_EQ(web->contentOffset().y, 1000);
    EXPECT_EQ(textsOf(textsDrawn(*web)), left);
}

// A new page is measured from its own top, whatever the page before it was scrolled to:
// its height is reckoned from its first screenful, as a fresh view reckons it, not from
// as far down as the old page was shown. Here the new page's first paragraphs are long
// and its later ones short, so that measuring further down would reckon it shorter.
TEST_F(WebViewTest, ANewPageIsMeasuredFromItsOwnTop)
{
    server.reply("/long", { 200, "text/html; charset=utf-8", longPage(2000) });
    server.reply("/tall", { 200, "text/html; charset=utf-8", tallThenShortPage() });

    auto fresh = std::make_shared<WebView>(web->frame());
    window->addSubview(fresh);
    fresh->loadRequest(URLRequest { server.url("/tall") });
    runUntilIdle();
    ASSERT_GT(fresh->contentSize().height, 0);

    load("/long");
    web->setContentOffset({ 0, 30000 });
    ASSERT_EQ(web->contentOffset().y, 30000);
    load("/tall");
    EXPECT_EQ(web->request().url, server.url("/tall"));
    EXPECT_EQ(web->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(web->contentSize().height, fresh->contentSize().height);
}

// The wheel leaves a page at its end however far it is flicked: the rows that come into
// view on the way are shorter than those the page's height was reckoned from, so the end
// moves up as they show, and the page rests at the end as it stands then, its last row
// 8 points above the view's bottom. A notch further moves nothing.
TEST_F(WebViewTest, TheWheelLeavesAPageAtItsEnd)
{
    server.reply("/tall", { 200, "text/html; charset=utf-8", tallThenShortPage() });
    load("/tall");
    const Point over = web->frame().center();
    double reckoned = web->maximumContentOffset().y;

    ASSERT_TRUE(UIDriver::scrollWheel(*window, over, { 0, 10 * reckoned }));
    EXPECT_LT(web->maximumContentOffset().y, reckoned) << "the page did not shrink as its rows showed";
    EXPECT_DOUBLE_EQ(web->contentOffset().y, web->maximumContentOffset().y);
    auto end = textsDrawn(*web);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().text, "第2000行");
    EXPECT_DOUBLE_EQ(end.back().rect.maxY() + 8, web->frame().maxY());

    double rested = web->contentOffset().y;
    EXPECT_FALSE(UIDriver::scrollWheel(*window, over, { 0, 40 }));
    EXPECT_DOUBLE_EQ(web->contentOffset().y, rested);
}
