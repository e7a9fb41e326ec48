#include "tests/mall/MallFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"

using namespace mall_test;
using namespace platform;

// The page's title replaces "加载中". The first page is asked for as the screen loads,
// before it is on show, so it goes out with the plain user agent; the pages opened while
// a mall screen is on show carry the mall's suffix, and once the mall has gone the
// suffix goes with it.
TEST_F(MallScreens, LoadsThePageWithTheMallsUserAgent)
{
    server.reply("/mall/index", pageWithLinks("积分商城", { { "好物", "/mall/item" } }));
    server.reply("/mall/item", page("好物"));
    auto mall = std::make_shared<CreditWebViewController>(server.url("/mall/index"));
    stack->pushViewController(mall, true);
    EXPECT_EQ(mall->title(), "加载中");
    EXPECT_EQ(mall->webView()->frame(), (Rect { 0, 64, 320, 568 - 64 }));
    settle(mall);
    EXPECT_EQ(mall->title(), "积分商城");
    EXPECT_FALSE(mall->activity()->isAnimating());

    std::string plain = CreditWebViewController::plainUserAgent();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.find("Duiba"), std::string::npos);
    ASSERT_EQ(hits("/mall/index"), 1u);
    EXPECT_EQ(server.requestsTo("/mall/index").front().header("User-Agent"), plain);
    tapLink("好物");
    EXPECT_EQ(mall->title(), "好物");
    ASSERT_EQ(hits("/mall/item"), 1u);
    EXPECT_EQ(server.requestsTo("/mall/item").front().header("User-Agent"), plain + " Duiba/1.0.1");

    stack->popViewControllerAnimated(false);
    app->runUntilIdle();
    EXPECT_EQ(WebView::userAgent(), plain);
}

// The indicator turns while a page loads; a page that cannot be reached keeps the
// title, and the indicator stops.
TEST_F(MallScreens, AFailedLoadStopsTheIndicator)
{
    auto mall = std::make_shared<CreditWebViewController>("http://127.0.0.1:1/mall");
    stack->pushViewController(mall, true);
    // The load has started and its answer is still to come.
    ASSERT_TRUE(app->runUntil([&] { return mall->webView()->isLoading(); }));
    EXPECT_TRUE(mall->activity()->isAnimating());
    app->runUntilIdle();
    EXPECT_TRUE(app->runUntil([&] { return !mall->webView()->isLoading(); }));
    app->runUntilIdle();
    EXPECT_EQ(mall->title(), "加载中");
    EXPECT_FALSE(mall->activity()->isAnimating());
}

// The share meta element offers "分享" with its four parts where the bar has no right
// item yet; other forms leave the item as it was; a page without the element takes it
// away.
TEST_F(MallScreens, ShareMetaOffersTheShareItem)
{
    auto meta = [](const std::string& content) { return "<meta id=\"duiba-share-url\" content=\"" + content + "\">"; };
    server.reply("/four", page("four", meta("http://s/u|http://s/t.png|标题|副标题")));
    server.reply("/three", page("three", meta("http://s/u|http://s/t.png|标题2")));
    server.reply("/none", page("none"));
    auto mall = open("/four");
    auto item = mall->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "分享");
    EXPECT_EQ(mall->shareUrl(), "http://s/u");
    EXPECT_EQ(mall->shareThumbnail(), "http://s/t.png");
    EXPECT_EQ(mall->shareTitle(), "标题");
    EXPECT_EQ(mall->shareSubtitle(), "副标题");

    Heard heard({ "duiba-share-click" });
    item->action()();
    ASSERT_EQ(heard.all().size(), 1u);
    EXPECT_EQ(heard.objects()[0], mall.get());
    EXPECT_EQ(heard.all()[0].second, (Value { { "shareUrl", "http://s/u" }, { "shareThumbnail", "http://s/t.png" }, { "shareTitle", "标题" }, { "shareSubtitle", "副标题" } }));

    mall->webView()->loadRequest(URLRequest::requestWithURL(server.url("/three")));
    settle(mall);
    EXPECT_EQ(mall->title(), "three");
    EXPECT_EQ(mall->navigationItem().rightBarButtonItem(), item);
    EXPECT_EQ(mall->shareTitle(), "标题");

    mall->webView()->loadRequest(URLRequest::requestWithURL(server.url("/none")));
    settle(mall);
    EXPECT_FALSE(mall->navigationItem().rightBarButtonItem());

    // A fresh screen with three parts shows no item at all.
    auto other = open("/three");
    EXPECT_FALSE(other->navigationItem().rightBarButtonItem());

    // A right item the screen has already stays: "分享" takes only an empty place, and
    // a page without the element takes away only "分享".
    auto own = std::make_shared<BarButtonItem>("完成", BarButtonItemStyle::Plain, BarButtonItem::Action {});
    auto third = std::make_shared<CreditWebViewController>(server.url("/four"));
    third->navigationItem().setRightBarButtonItem(own);
    stack->pushViewController(third, true);
    settle(third);
    EXPECT_EQ(third->shareTitle(), "标题");
    EXPECT_EQ(third->navigationItem().rightBarButtonItem(), own);
    third->webView()->loadRequest(URLRequest::requestWithURL(server.url("/none")));
    settle(third);
    EXPECT_EQ(third->navigationItem().rightBarButtonItem(), own);
}

// A page that passes through the auto-login address makes every other mall screen load
// its page again when it next appears.
TEST_F(MallScreens, AutoLoginReloadsTheOtherScreensOnReturn)
{
    server.reply("/a", page("A", "<a href=\"/b?dbnewopen\">b</a>"));
    server.reply("/b", page("B"));
    server.reply("/autoLogin/autologin", page("login"));
    auto a = open("/a");
    follow("/b?dbnewopen");
    auto b = top();
    ASSERT_NE(b, a);
    b->webView()->loadRequest(URLRequest::requestWithURL(server.url("/autoLogin/autologin?uid=1")));
    settle(b);
    EXPECT_EQ(a->needRefreshUrl(), server.url("/a"));
    EXPECT_FALSE(b->needRefreshUrl());
    ASSERT_EQ(hits("/a"), 1u);
    follow("/x?dbback");
    EXPECT_EQ(top(), a);
    settle(a);
    EXPECT_EQ(hits("/a"), 2u);
    EXPECT_FALSE(a->needRefreshUrl());
}
