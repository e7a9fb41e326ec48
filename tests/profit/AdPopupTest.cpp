#include "tests/profit/ProfitFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "rewards/AdvertmentController.h"
#include "rewards/DetailAdvermentView.h"

using namespace platform;
using namespace std::chrono_literals;

// The ad pop-up as the user meets it: the panel's ad row, the card over the whole
// window, the click the server must take, and the ad page.
class AdPopup : public ProfitTab {
protected:
    std::string adReply(double id) const
    {
        return R"({"adList":[{"id":)" + Values::format("%.1f", id) + R"(,"title":"试玩得礼金","content":"试玩三分钟","detailsContent":"下载后试玩三分钟","lijin":0.5,"url":")" + server.url("/ad.html") + R"("}]})";
    }
    std::shared_ptr<DetailAdvermentView> card() const { return profit()->advermentView(); }
    bool cardOpen() const { return card() && card()->window(); }
    std::shared_ptr<View> cardButton(int tag) const { return card()->viewWithTag(tag); }
    static bool reachable(const std::shared_ptr<View>& view) { return view && UIDriver::tapProblem(*view).empty(); }
};

// Without an ad, or with the id 0, the ad row opens nothing.
TEST_F(AdPopup, NoAdOpensNothing)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "none", json(R"({"adList":[]})") },
        { "id 0", json(R"({"adList":[{"id":0,"title":"空","url":"http://ads.example/0"}]})") },
        { "failed", failure() },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("iosAdList", row.reply);
        launch();
        ASSERT_TRUE(app->tapTag(MyMiddleView::adTag, panel()));
        EXPECT_FALSE(profit()->coverView());
        EXPECT_FALSE(card());
        EXPECT_EQ(app->window()->subviews().size(), 1u);
        app.reset();
    }
}

// The card pops in over the cover; a click the server takes opens the ad page with the
// link and id of the ad the card was opened for, and closes the pop-up.
TEST_F(AdPopup, AcceptedClickOpensTheAdPage)
{
    server.replyToAction("iosAdList", json(adReply(35)));
    server.replyToAction("iosAdClick", json(R"({"result":10000})"));
    launch();
    ASSERT_TRUE(app->tapTag(MyMiddleView::adTag, panel()));
    ASSERT_TRUE(cardOpen());
    auto cover = profit()->coverView();
    EXPECT_EQ(cover->window(), app->window().get());
    EXPECT_EQ(cover->frame(), (Rect { 0, 0, 320, 568 }));
    EXPECT_EQ(cover->backgroundColor(), Color::rgb(40, 40, 40));
    EXPECT_FALSE(reachable(app->viewWithTag(MyMiddleView::mallTag, panel())));

    EXPECT_EQ(card()->frame(), (Rect { 56, 142, 208, 260 }));
    EXPECT_EQ(card()->backgroundColor(), Color::rgb(245, 245, 245));
    EXPECT_TRUE(card()->clipsToBounds());
    auto keys = card()->layer().animationKeys();
    ASSERT_EQ(keys.size(), 1u);
    auto popIn = card()->layer().animationForKey(keys.front());
    EXPECT_EQ(popIn->keyPath(), "transform.scale");
    EXPECT_EQ(popIn->timingFunction(), TimingFunction(0.5, 1.7, 0.6, 0.85));
    EXPECT_EQ(card()->layer().presentationValue("transform.scale"), std::vector<double> { 0.5 });
    app->advance(300ms);
    EXPECT_FALSE(card()->layer().presentationValue("transform.scale"));

    EXPECT_EQ(card()->titleLabel()->text(), "试玩得礼金");
    EXPECT_EQ(card()->textLabel()->text(), "   下载后试玩三分钟");
    EXPECT_EQ(card()->rewardLabel()->text(), "即可获得0.50元奖励");
    EXPECT_EQ(cardButton(DetailAdvermentView::closeTag)->frame(), (Rect { 183, 5, 20, 20 }));
    EXPECT_EQ(cardButton(DetailAdvermentView::actionTag)->frame(), (Rect { -1, 220, 210, 41 }));

    // The tab refreshes behind the card (a new ad); the card keeps the ad it shows.
    server.replyToAction("iosAdList", json(R"({"adList":[{"id":36,"url":"http://ads.example/36"}]})"));
    shell()->setSelectedIndex(1);
    shell()->setSelectedIndex(0);
    app->runUntilIdle();
    ASSERT_EQ(profit()->model()->adListIdentifier(), 36);

    auto shownCard = card();
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::actionTag)));
    app->advance(1s);
    ASSERT_EQ(sent("iosAdClick"), 1u);
    EXPECT_EQ(server.requestsTo(path("iosAdClick")).front().form().at("adId"), "35");
    auto page = app->topScreenAs<AdvertmentController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "任务");
    EXPECT_EQ(page->urlString(), server.url("/ad.html"));
    EXPECT_EQ(page->webView()->frame(), (Rect { 0, 64, 320, 504 }));
    EXPECT_EQ(page->webView()->request().url, server.url("/ad.html"));
    EXPECT_EQ(page->webView()->dataDetectorTypes(), DataDetectorTypes::All);
    EXPECT_FALSE(cover->window());
    EXPECT_FALSE(shownCard->window());

    // The back button leads to the tab, free to use again.
    ASSERT_TRUE(app->tap(profitStack()->navigationBar().leftView()));
    app->advance(1s);
    EXPECT_EQ(app->topScreen(), profit());
    EXPECT_TRUE(reachable(app->viewWithTag(MyMiddleView::mallTag, panel())));
}

// A click the server refuses, or that fails, leaves the card open without a word; the
// close button always closes it.
TEST_F(AdPopup, RefusedClickKeepsTheCard)
{
    static const ScriptedReply refusals[] = { json(R"({"result":10001})"), json("{}"), failure() };
    server.replyToAction("iosAdList", json(adReply(35)));
    launch();
    ASSERT_TRUE(app->tapTag(MyMiddleView::adTag, panel()));
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        server.replyToAction("iosAdClick", refusal);
        ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::actionTag)));
        app->advance(1s);
        EXPECT_TRUE(cardOpen());
        EXPECT_EQ(app->topScreen(), profit());
        EXPECT_FALSE(app->overlayShown());
        EXPECT_FALSE(app->toastText());
    }
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::closeTag)));
    EXPECT_FALSE(cardOpen());
    EXPECT_FALSE(profit()->coverView()->window());
    EXPECT_TRUE(reachable(app->viewWithTag(MyMiddleView::mallTag, panel())));
}

// Clicks still on their way open at most one page, and none once the card is closed.
TEST_F(AdPopup, LateClicksOpenNoFurtherPage)
{
    server.replyToAction("iosAdList", json(adReply(35)));
    server.replyToAction("iosAdClick", json(R"({"result":10000})").heldUntilReleased());
    launch();

    // Two taps before the server answers.
    ASSERT_TRUE(app->tapTag(MyMiddleView::adTag, panel()));
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::actionTag)));
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::actionTag)));
    EXPECT_EQ(server.heldAt(path("iosAdClick")), 2u);
    server.release(path("iosAdClick"));
    app->runUntilIdle();
    app->advance(1s);
    EXPECT_EQ(profitStack()->viewControllers().size(), 2u);
    EXPECT_TRUE(app->topScreenAs<AdvertmentController>());
    profitStack()->popToRootViewControllerAnimated(false);
    app->runUntilIdle();

    // Closed before the answer.
    server.replyToAction("iosAdClick", json(R"({"result":10000})").heldUntilReleased());
    ASSERT_TRUE(app->tapTag(MyMiddleView::adTag, panel()));
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::actionTag)));
    ASSERT_TRUE(app->tap(cardButton(DetailAdvermentView::closeTag)));
    EXPECT_EQ(server.heldAt(path("iosAdClick")), 1u);
    server.release(path("iosAdClick"));
    app->runUntilIdle();
    app->advance(1s);
    EXPECT_EQ(app->topScreen(), profit());
    EXPECT_FALSE(cardOpen());
}
