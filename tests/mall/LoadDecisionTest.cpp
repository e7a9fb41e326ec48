#include "tests/mall/MallFixture.h"

using namespace mall_test;
using namespace platform;

namespace {

const std::vector<std::string> mallNotifications = {
    "dbnewopen", "dbbackrefresh", "dbbackrootrefresh", "dbbackroot", "dbback", "duiba-autologin-visit", "duiba-login-click",
};

}

// What the mall's web view does with each address a page goes to: which notification it
// posts, with what, and whether the page loads.
TEST_F(MallScreens, LoadDecisionTurnsCommandWordsIntoNotifications)
{
    static const struct {
        const char* address;
        std::vector<std::string> posted;
        const char* url; // "url" of the command, when one is posted
        bool loads;
    } cases[] = {
        { "http://www.mall.example/list?dbnewopen", { "dbnewopen" }, "http://www.mall.example/list?none", false },
        { "http://www.mall.example/a?dbbackrootrefresh&x=dbbackrootrefresh", { "dbbackrootrefresh" }, "http://www.mall.example/a?none&x=dbbackrootrefresh", false },
        { "http://www.mall.example/a?dbbackroot", { "dbbackroot" }, "http://www.mall.example/a?none", false },
        { "http://www.mall.example/a?dbbackrefresh", { "dbbackrefresh" }, "http://www.mall.example/a?none", false },
        { "http://www.mall.example/a?dbback", { "dbback" }, "http://www.mall.example/a?none", false },
        { "http://www.mall.example/a?dbback&then=dbnewopen", { "dbnewopen" }, "http://www.mall.example/a?dbback&then=none", false },
        // The words steer the app from any address, whatever host it names.
        { "https://activity.m.mall.example:8443/x/dbback", { "dbback" }, "https://activity.m.mall.example:8443/x/none", false },
        { "http://other.example/a?dbnewopen", { "dbnewopen" }, "http://other.example/a?none", false },
        { "http://evilmall.example/a?dbback", { "dbback" }, "http://evilmall.example/a?none", false },
        { "http://mall.example.other.example/a?dbbackroot", { "dbbackroot" }, "http://mall.example.other.example/a?none", false },
        { "http://www.mall.example@other.example/a?dbbackrefresh", { "dbbackrefresh" }, "http://www.mall.example@other.example/a?none", false },
        // Command words are matched in their own case only.
        { "http://www.mall.example/a?DBBACK", {}, nullptr, true },
        { "http://www.mall.example/plain", {}, nullptr, true },
        // Auto-login in any letter case is told and still loads, unless it is a command.
        { "http://www.mall.example/AUTOLOGIN/AUTOLOGIN?uid=1", { "duiba-autologin-visit" }, nullptr, true },
        { "http://www.mall.example/autoLogin/autologin?dbnewopen", { "duiba-autologin-visit", "dbnewopen" }, "http://www.mall.example/autoLogin/autologin?none", false },
        // The mall's login address for the app, exactly.
        { "dbap://duiba/login", { "duiba-login-click" }, nullptr, false },
        { "dbap://duiba/login/x", {}, nullptr, true },
        { "dbap://duiba/logout", {}, nullptr, true },
        { "http://duiba/login", {}, nullptr, true },
    };
    server.reply("/start", page("start"));
    auto view = CreditWebView::initWithFrameAndUrl({ 0, 0, 320, 400 }, "http://www.mall.example/start");
    EXPECT_TRUE(view->scalesPageToFit());
    // The login address names the page on show.
    view->loadRequest(URLRequest::requestWithURL(server.url("/start")));
    app->runUntilIdle();
    ASSERT_EQ(view->request().absoluteString(), server.url("/start"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Heard heard(mallNotifications);
        bool loads = view->webViewShouldStartLoadWithRequestNavigationType(*view, URLRequest::requestWithURL(c.address), WebViewNavigationType::LinkClicked);
        EXPECT_EQ(loads, c.loads);
        std::vector<std::string> names;
        for (const auto& [name, info] : heard.all())
            names.push_back(name);
        EXPECT_EQ(names, c.posted);
        for (std::size_t i = 0; i < heard.all().size(); ++i) {
            const auto& [name, info] = heard.all()[i];
            if (name == "duiba-autologin-visit") {
                EXPECT_EQ(info.at("webView"), CreditWebView::handle(view.get()));
                EXPECT_EQ(heard.objects()[i], nullptr);
            } else if (name == "duiba-login-click") {
                EXPECT_EQ(info.at("webView"), CreditWebView::handle(view.get()));
                EXPECT_EQ(info.at("currentUrl"), server.url("/start"));
                EXPECT_EQ(heard.objects()[i], view.get());
            } else {
                ASSERT_TRUE(c.url);
                EXPECT_EQ(info.at("url"), c.url);
                EXPECT_EQ(heard.objects()[i], nullptr);
            }
        }
    }
}

// Made without a frame, the view still decides its own loads; it leaves pages at their
// own size.
TEST_F(MallScreens, AViewMadeWithoutAFrameDecidesItsOwnLoads)
{
    auto view = CreditWebView::init();
    EXPECT_FALSE(view->scalesPageToFit());
    Heard heard(mallNotifications);
    view->loadRequest(URLRequest::requestWithURL(server.url("/list?dbnewopen")));
    app->runUntilIdle();
    ASSERT_EQ(heard.all().size(), 1u);
    EXPECT_EQ(heard.all()[0].first, "dbnewopen");
    EXPECT_EQ(hits("/list"), 0u);
}
