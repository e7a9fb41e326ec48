/*
 * Tests the profit tab's layout, its banner carousel, the requests each appearance sends and how
 * held replies are shown, all through the ProfitTab fixture and its loopback server. Each case
 * scripts replies with replyToAction before launch() or before the next visit, then reads frames,
 * painted entries, labels and the top screen. Table-driven tests call app.reset() after each row,
 * so every row launches a fresh app. Request counts come from sent(), the number of requests the
 * server recorded for an action, so they add up across visits until the app is reset.
 */
#include "tests/profit/ProfitFixture.h"

#include "platform/ui/BannerCarousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/ScrollView.h"
#include "rewards/ActivityDetailController.h"
#include "rewards/DetailInfoViewController.h"

#include <functional>
#include <map>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The placeholder test expects this to come back empty when no banners were shown.
std::shared_ptr<BannerCarousel> carouselOf(ProfitViewController& screen)
{
    return findView<BannerCarousel>(screen.scrollView());
}

}

// A screen under 500 points high gets the shorter banner and strip; everything below
// follows from them.
TEST_F(ProfitTab, LayoutFollowsTheScreenHeight)
{
    // Frames for the two screen heights, e.g. at 568 points: a 150-high banner, the strip at 155
    // (five points below it) and 70 high, and the panel at 230 (155 + 70 + 5); at 480 the same
    // sums give 140 and 205.
    static const struct {
        Size screen;
        Size contentSize;
        double bannerHeight;
        Rect strip;
        double panelY;
    } cases[] = {
        { TestApp::screen480, { 320, 430 }, 135, { 0, 140, 320, 60 }, 205 },
        { TestApp::screen568, { 320, 456 }, 150, { 0, 155, 320, 70 }, 230 },
    };
    // The banner reply is scripted again for each row because each launch builds a new app.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        server.replyToAction("hotAppads", json(R"({"appads":[{"id":1,"picUrl":"/a.png"},{"id":2,"picUrl":"/b.png"}]})"));
        launch(row.screen);
        auto screen = profit();
        ASSERT_TRUE(screen);
        // The scroll view starts at 64 and is 113 points shorter than the screen, e.g. 568 - 113 =
        // 455.
        EXPECT_EQ(screen->scrollView()->frame(), (Rect { 0, 64, 320, row.screen.height - 113 }));
        EXPECT_EQ(screen->scrollView()->contentSize(), row.contentSize);
        EXPECT_EQ(screen->scrollView()->backgroundColor(), Color::rgb(239, 239, 239));
        auto carousel = carouselOf(*screen);
        ASSERT_TRUE(carousel);
        EXPECT_EQ(carousel->frame(), (Rect { 0, 0, 320, row.bannerHeight }));
        EXPECT_EQ(screen->proView()->frame(), row.strip);
        EXPECT_EQ(screen->middleView()->frame(), (Rect { 0, row.panelY, 320, 215 }));

        // The strip's captions sit under its two amounts, and two rules divide it.
        RecordingPainter painter;
        // Recording the strip alone keeps the banner and panel out of the entries checked below.
        painter.record(*screen->proView());
        EXPECT_TRUE(painter.hasText("累计收益"));
        EXPECT_TRUE(painter.hasText("今日收益"));
        std::vector<PaintEntry> lines;
        for (const auto& entry : painter.entries())
            if (entry.kind == PaintEntry::Kind::Line)
                lines.push_back(entry);
        ASSERT_EQ(lines.size(), 2u);
        // The recorded points are in window coordinates, so the strip's window top is found by
        // converting its origin.
        double top = screen->proView()->convertPointToView({ 0, 0 }, nullptr).y;
        EXPECT_EQ(lines[0].dashes, std::vector<double> {});
        // The solid rule sits 0.3 above the strip's bottom edge, e.g. top + 70 - 0.3 on the taller
        // screen.
        EXPECT_DOUBLE_EQ(lines[0].from.y, top + row.strip.height() - 0.3);
        // The dashed divider runs down the middle, x 160 of 320, inset 15 at each end, e.g. from
        // top + 15 to top + 55 when the strip is 70 high.
        EXPECT_EQ(lines[1].dashes, (std::vector<double> { 3, 3 }));
        EXPECT_EQ(lines[1].from, (Point { 160, top + 15 }));
        EXPECT_EQ(lines[1].to, (Point { 160, top + row.strip.height() - 15 }));
        app.reset();
    }
}

// Apps win over activities; the tap on a page opens what that page shows, found by its
// place in the server's list.
TEST_F(ProfitTab, BannersAreAppsUnlessThereAreNone)
{
    // The second app's id is sent as the text "77.9", and the detail screen expects it as "77".
    static const struct {
        const char* name;
        const char* reply;
        std::vector<std::string> pictures;
        bool activities;
    } cases[] = {
        { "apps", R"({"appads":[{"id":41,"picUrl":"/app41.png"},{"id":"77.9","picUrl":"/app77.png"}],
                     "huoDongList":[{"bannerPicUrl":"/h1.png"},{"bannerPicUrl":"/h2.png"},{"bannerPicUrl":"/h3.png"}]})",
            { "/app41.png", "/app77.png" }, false },
        { "activities", R"({"appads":[],"huoDongList":[{"bannerPicUrl":"/h1.png","title":"一"},{"bannerPicUrl":"/h2.png","title":"二"},{"bannerPicUrl":"/h3.png","title":"三"}]})",
            { "/h1.png", "/h2.png", "/h3.png" }, true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("hotAppads", json(row.reply));
        launch();
        auto screen = profit();
        EXPECT_EQ(screen->isActi(), row.activities);
        EXPECT_FALSE(screen->scrollView()->viewWithTag(ProfitViewController::bannerPlaceholderTag));
        auto carousel = carouselOf(*screen);
        ASSERT_TRUE(carousel);
        EXPECT_EQ(carousel->imageURLs(), row.pictures);
        EXPECT_EQ(carousel->autoScrollTimeInterval(), 3);

        // The carousel moves on by itself after 3 seconds; the user taps page 1.
        app->advance(3500ms);
        // After 3.5 seconds one three-second step has passed, so page 1 is current and the tap
        // opens the list's second entry: activity "二" or app 77.
        ASSERT_EQ(carousel->currentIndex(), 1);
        ASSERT_TRUE(app->tap(carousel));
        app->advance(1s);
        if (row.activities) {
            auto page = app->topScreenAs<ActivityDetailController>();
            ASSERT_TRUE(page);
            EXPECT_EQ(page->model()->title(), Value("二"));
        } else {
            auto detail = app->topScreenAs<DetailInfoViewController>();
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->Id(), "77");
        }
        app.reset();
    }
}

TEST_F(ProfitTab, WithoutBannersTheFixedPictureStaysAndOutOfRangeTapsDoNothing)
{
    // A failed request and two empty lists must both leave the fixed picture; the status in the
    // trace tells the rows apart.
    static const ScriptedReply replies[] = {
        failure(),
        json(R"({"appads":[],"huoDongList":[]})"),
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.status);
        server.replyToAction("hotAppads", reply);
        launch();
        auto screen = profit();
        auto placeholder = std::dynamic_pointer_cast<ImageView>(screen->scrollView()->viewWithTag(ProfitViewController::bannerPlaceholderTag));
        ASSERT_TRUE(placeholder);
        ASSERT_TRUE(placeholder->image());
        EXPECT_EQ(placeholder->image()->name(), "huodongPlace.jpg");
        EXPECT_FALSE(carouselOf(*screen));
        EXPECT_TRUE(screen->imgObjArray().empty());
        // The tap reaches the placeholder but pushes nothing, so the profit screen stays on top.
        EXPECT_TRUE(app->tap(placeholder));
        EXPECT_EQ(app->topScreen(), screen);
        app.reset();
    }

    // A carousel that reports a page the list does not have opens nothing.
    server.replyToAction("hotAppads", json(R"({"appads":[{"id":5,"picUrl":"/a.png"}]})"));
    launch();
    auto screen = profit();
    auto carousel = carouselOf(*screen);
    ASSERT_TRUE(carousel);
    // The server's list has only index 0, so -1, 1 and 7 all fall outside it; the callback is
    // called directly with them.
    for (int index : { -1, 1, 7 }) {
        screen->cycleScrollView(*carousel, index);
        app->advance(1s);
        EXPECT_EQ(app->topScreen(), screen) << index;
    }
}

// Every appearance asks for the ad, the pending reward, the balance and the commission
// once each; the banners are asked for once per screen.
TEST_F(ProfitTab, FourRequestsOnEveryAppearance)
{
    launch();
    // Only these four are asked again on each appearance; the banners stay at one request per
    // screen.
    const char* refresh[] = { "iosAdList", "getMissionLijinToGain", "myMoney", "findShareLijinTotal" };
    auto expectVisits = [&](std::size_t visits) {
        for (const char* action : refresh)
            EXPECT_EQ(sent(action), visits) << action;
        EXPECT_EQ(sent("hotAppads"), 1u);
    };
    expectVisits(1);

    // Back from the payout list.
    ASSERT_TRUE(app->tapTag(MyMiddleView::payoutTag, panel()));
    app->advance(1s);
    ASSERT_NE(app->topScreen(), profit());
    // Pushing the payout list hides the tab without asking for anything new.
    expectVisits(1);
    ASSERT_TRUE(app->tap(profitStack()->navigationBar().leftView()));
    app->advance(1s);
    ASSERT_EQ(app->topScreen(), profit());
    // Coming back by the bar's left button is the second appearance.
    expectVisits(2);

    // Back from another tab.
    visitAgain();
    // Leaving for tab 1 and coming back is the third.
    expectVisits(3);
}

// The four replies are shown whenever each arrives; no order of arrival changes what
// the tab ends up showing.
class ProfitReplyOrder : public ProfitTab, public ::testing::WithParamInterface<std::vector<std::string>> { };

// The parameter is the order in which the held replies are released.
TEST_P(ProfitReplyOrder, EachReplyIsShownWhenItArrives)
{
    launch();
    // Scripted after launch, so the held replies answer the requests sent when the tab appears
    // again below.
    server.replyToAction("iosAdList", json(R"({"adList":[{"id":35,"content":"试玩三分钟","logo":"/logo.png"}]})").heldUntilReleased());
    server.replyToAction("getMissionLijinToGain", json(R"({"lijin":"4.5"})").heldUntilReleased());
    server.replyToAction("myMoney", json(R"({"userMoney":{"lijin":12.5},"friendShareGain":1.5,"todayGain":0.25,"friendCount":6})").heldUntilReleased());
    server.replyToAction("findShareLijinTotal", json(R"({"shareLijinTotal":2})").heldUntilReleased());
    // Away and back without waiting for anything: the replies are held.
    shell()->setSelectedIndex(1);
    shell()->setSelectedIndex(0);

    // Each check reads the text its reply should produce, e.g. "4.5" shown as "4.50元" and a total
    // of 12.5 shown as "12.50".
    std::map<std::string, std::function<bool()>> shown {
        { "iosAdList", [&] { return panel()->desLabel()->text() == "试玩三分钟"; } },
        { "getMissionLijinToGain", [&] { return panel()->missionMoneyLabel()->text() == "4.50元"; } },
        { "myMoney", [&] { return stripText(ProfitView::totalTag) == "12.50"; } },
        { "findShareLijinTotal", [&] { return panel()->shareMoneyLabel()->text() == "好友分成礼金2.00元"; } },
    };
    const auto& order = GetParam();
    for (std::size_t i = 0; i < order.size(); ++i) {
        server.release(path(order[i]));
        ASSERT_TRUE(app->runUntil(shown[order[i]])) << order[i];
        // Once a reply is shown, every reply still held must show nothing yet, so no label waits
        // for, or runs ahead of, another reply.
        for (std::size_t later = i + 1; later < order.size(); ++later)
            EXPECT_FALSE(shown[order[later]]()) << order[later] << " shown before its reply";
    }
    app->runUntilIdle();
    // After all four, the screen's model holds the ad id 35 and the strip's today label reads 0.25
    // from myMoney.
    EXPECT_EQ(profit()->model()->adListIdentifier(), 35);
    EXPECT_EQ(stripText(ProfitView::todayTag), "0.25");
    for (const auto& [action, isShown] : shown)
        EXPECT_TRUE(isShown()) << action;
}

// The order of sending, its reverse and a mixed order.
INSTANTIATE_TEST_SUITE_P(Orders, ProfitReplyOrder,
    ::testing::Values(
        std::vector<std::string> { "iosAdList", "getMissionLijinToGain", "myMoney", "findShareLijinTotal" },
        std::vector<std::string> { "findShareLijinTotal", "myMoney", "getMissionLijinToGain", "iosAdList" },
        std::vector<std::string> { "myMoney", "iosAdList", "findShareLijinTotal", "getMissionLijinToGain" }));
