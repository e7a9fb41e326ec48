#include "tests/profit/ProfitFixture.h"

#include "platform/services/ShareService.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "rewards/ActivityDetailController.h"
#include "rewards/CreditWebViewController.h"

using namespace platform;
using namespace std::chrono_literals;

// An activity banner opens its page; the button over the page does what the server's
// button type says, through the first tab's root where it needs the profit tab.
TEST_F(ProfitTab, ActivityPageButtonFollowsItsType)
{
    static const struct {
        const char* buttonType;
        const char* word;
        int tag;
        const char* asks;        // the request the tap sends, if any
        std::size_t tab;         // the tab on show after the tap
        std::size_t depth;       // the profit tab's stack after the tap
        bool picker;             // the invitation picker is up
    } cases[] = {
        { "1", "邀请好友", 1, "getConfig", 0, 2, true },
        { "2", "去赚钱", 2, nullptr, 1, 1, false },
        { "3", "去赚钱", 3, nullptr, 1, 1, false },
        { "3.0", "去赚钱", 3, nullptr, 1, 1, false },
        { "4", "去兑换", 4, "getDuibaLoginUrl", 0, 3, false },
        { "0", "看看", 0, nullptr, 0, 2, false },
        { "5", "看看", 5, nullptr, 0, 2, false },
    };
    server.replyToAction("getConfig", json(R"({"config":{"webServerUrl":"http://s.example","shareUrl":"invite"}})"));
    server.replyToAction("getDuibaLoginUrl", json(R"({"url":"http://mall.example/login?sig=3"})"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.buttonType);
        std::string activity = std::string(R"({"bannerPicUrl":"/h1.png","title":"春季活动","url":")") + server.url("/spring.html")
            + R"(","buttonType":)" + row.buttonType + R"(,"buttonWord":")" + row.word + R"("})";
        server.replyToAction("hotAppads", json(R"({"appads":[],"huoDongList":[)" + activity + "]}"));
        launch();
        auto carousel = findView<BannerCarousel>(profit()->scrollView());
        ASSERT_TRUE(carousel);
        ASSERT_TRUE(app->tap(carousel));
        app->advance(1s);
        auto page = app->topScreenAs<ActivityDetailController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "春季活动");
        EXPECT_EQ(page->webView()->frame(), (Rect { 0, 64, 320, 504 }));
        EXPECT_EQ(page->webView()->request().url, server.url("/spring.html"));
        EXPECT_EQ(page->webView()->dataDetectorTypes(), DataDetectorTypes::All);

        auto button = UIDriver::findButtonWithTitle(page->view(), row.word);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->tag(), row.tag);
        EXPECT_EQ(button->frame(), (Rect { 85, 488, 150, 40 }));
        EXPECT_EQ(button->backgroundColor(), Color::rgb(251, 75, 12));
        EXPECT_DOUBLE_EQ(button->alpha(), 0.7);
        EXPECT_EQ(button->cornerRadius(), 5);

        server.clearRequests();
        std::weak_ptr<ActivityDetailController> shown = page;
        page.reset();
        ASSERT_TRUE(app->tap(button));
        app->advance(1s);
        if (row.asks)
            EXPECT_EQ(sent(row.asks), 1u);
        else // The button sends nothing; the offer-wall tab, shown for the first time, asks for its tiles.
            EXPECT_EQ(server.requestCount(), row.tab == 1 ? sent("getConfig") : 0u);
        EXPECT_EQ(shell()->selectedIndex(), row.tab);
        ASSERT_EQ(profitStack()->viewControllers().size(), row.depth);
        if (row.depth == 3) {
            EXPECT_TRUE(std::dynamic_pointer_cast<CreditWebViewController>(profitStack()->viewControllers().back()));
        }
        if (row.depth == 1) {
            EXPECT_TRUE(shown.expired());
        }
        EXPECT_EQ(static_cast<bool>(ShareService::shared().presentation()), row.picker);
        app.reset();
    }
}
