/*
 * Drives the friends tab of a signed-in TestApp against a LoopbackServer that scripts the replies
 * for getMyShareDetail and getConfig. The FriendsPage fixture launches the app, opens tab 3, waits
 * until the main view exists or the request has failed, and then lets the overlay fade. The tests
 * cover the labels built from the summary, the picture chosen from the totals, layout and fonts
 * per screen size, the hidden bar and the single request across tab switches, failure and retry,
 * copying the invite code, the invite picker, and the page being released with its shell.
 */
#include "app/MainTabBarController.h"
#include "platform/foundation/Values.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TabBar.h"
#include "rewards/FriendDescribView.h"
#include "rewards/FriendMainView.h"
#include "rewards/FriendUpView.h"
#include "rewards/FriendsViewController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

using namespace platform;
using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;
using testing_support::TestApp;

namespace {

ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
ScriptedReply failure() { return ScriptedReply::failure("down"); }

// Two friends on the first level and one on the second; 1.2 + 0.35 yuan of commission.
const char* const summaryReply = R"({"inviteKey":"K7Q2","friendShareRate":"0.1;0.05;0.02",
    "share_friend_1":2,"share_lijin_1":"1.2","share_friend_2":1,"share_lijin_2":0.35,"share_friend_3":0,"share_lijin_3":0})";

}

// A logged-in user who opens the friends tab; the referral summary comes from a
// loopback server.
class FriendsPage : public ::testing::Test {
protected:
    void launch(Size screen = TestApp::screen568)
    {
        // emplace destroys any previous app first, so a loop can relaunch once per case. The
        // server is made the app server before sign-in, so requests made during launch go to it.
        app.emplace(screen);
        server.useAsAppServer();
        app->launchSignedIn("13700000000");
        // Starts each launch with an empty pasteboard, so the copy test sees only what the page
        // put there.
        Pasteboard::generalPasteboard().clear();
    }
    std::shared_ptr<MainTabBarController> shell() const { return app->root<MainTabBarController>(); }
    std::shared_ptr<NavigationController> stack(std::size_t tab) const
    {
        // at() throws for a missing tab instead of reading past the list. The cast gives null if
        // the tab is not a navigation stack.
        return std::dynamic_pointer_cast<NavigationController>(shell()->viewControllers().at(tab));
    }
    std::shared_ptr<FriendsViewController> friends() const
    {
        return std::dynamic_pointer_cast<FriendsViewController>(stack(3)->viewControllers().front());
    }
    bool tapTab(std::size_t index) { return app->tap(shell()->tabBar().buttons().at(index)); }
    // Opens the tab and lets the summary arrive.
    std::shared_ptr<FriendMainView> openFriends()
    {
        EXPECT_TRUE(tapTab(3));
        // Stops when the page exists, or when a request was sent and the overlay no longer shows
        // its loading text, which means the request failed. runUntil returns false if neither
        // happens.
        EXPECT_TRUE(app->runUntil([&] { return friends()->mainView() != nullptr || (sent() > 0 && app->overlayText() != "加载中"); }));
        app->runUntilIdle();
        app->advance(500ms); // the spinner's fade
        return friends()->mainView();
    }
    // Counts the summary requests the server received, which is how revisits are shown not to ask
    // again.
    std::size_t sent() const { return server.requestsToAction("getMyShareDetail").size(); }

    LoopbackServer server;
    // Optional, so a loop can reset and rebuild the app for each case.
    std::optional<TestApp> app;
};

// What the page shows of a summary: the total, each level's three lines and the code.
TEST_F(FriendsPage, ShowsTheSummary)
{
    server.replyToAction("getMyShareDetail", json(summaryReply));
    launch();
    auto page = openFriends();
    ASSERT_TRUE(page);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(sent(), 1u);
    // The request form carries the signed-in account.
    EXPECT_EQ(server.requestsTo(LoopbackServer::actionPath("getMyShareDetail")).front().form().at("account"), "13700000000");

    // The total is 1.2 + 0.35 = 1.55, read alike from a string field and a number field.
    EXPECT_EQ(page->totalLabel()->text(), "   累计收益(元)1.55");
    EXPECT_EQ(page->codeLabel()->text(), " 我的邀请码K7Q2");
    // Ratios come from splitting friendShareRate at ";": 0.1 gives 10%, 0.05 gives 5%, 0.02 gives
    // 2%. Earnings always show two decimals, so 0 shows as "0.00".
    static const struct {
        const char* people;
        const char* ratio;
        const char* earnings;
    } levels[] = {
        { "一级好友    2人", "加成比例10%", "1.20" },
        { "二级好友    1人", "加成比例5%", "0.35" },
        { "三级好友    0人", "加成比例2%", "0.00" },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& level = page->upView()->levelViews()[i];
        EXPECT_EQ(level->peopleLabel()->text(), levels[i].people);
        EXPECT_EQ(level->ratioLabel()->text(), levels[i].ratio);
        EXPECT_EQ(level->earningsLabel()->text(), levels[i].earnings);
        // Also confirms the label is actually on screen, printing the screen's description on
        // failure.
        EXPECT_TRUE(app->viewWithText(levels[i].people)) << app->describeScreen();
    }
    EXPECT_TRUE(app->viewWithText("好友"));
    EXPECT_TRUE(app->viewWithText("立即邀请"));
    EXPECT_TRUE(app->viewWithText("复制"));
}

// The picture tells how far the user has got.
TEST_F(FriendsPage, PictureFollowsTheTotals)
{
    // Any positive commission gives "havefriendyes" whatever the head count. With no commission,
    // at least one person gives "havefriendno", and otherwise the result is "nofriendno".
    static const struct {
        double commission;
        std::int64_t people;
        const char* picture;
    } cases[] = {
        { 0, 0, "nofriendno" },
        { 0, 2, "havefriendno" },
        { 0.01, 0, "havefriendyes" },
        { 0.01, 3, "havefriendyes" },
    };
    for (const auto& c : cases) {
        FriendMainModel summary;
        summary.setAllTotaladdition(c.commission);
        summary.setAllNumberPeople(c.people);
        EXPECT_STREQ(FriendMainView::pictureName(summary), c.picture) << c.commission << " " << c.people;
    }
    // Only second-level friends are given, yet the picture says there are friends, so the head
    // count includes levels past the first.
    server.replyToAction("getMyShareDetail", json(R"({"inviteKey":"A1","share_friend_2":2})"));
    launch();
    auto page = openFriends();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->pictureView()->image());
    EXPECT_EQ(page->pictureView()->image()->name(), "havefriendno");
}

// Rows stacked from the top in units of the invite button's height, fonts scaled with
// the screen.
TEST_F(FriendsPage, LayoutAndFontsFollowTheScreen)
{
    // On the 568 screen the total keeps 14 while the code shrinks by 320/375. On 667 the total
    // grows by 375/320 and the level text by 667/568. On 480 only the level text scales down by
    // height.
    static const struct {
        Size screen;
        double totalFont;
        double codeFont;
        double levelFont;
    } cases[] = {
        { TestApp::screen568, 14, 16 * 320.0 / 375, 10 },
        { TestApp::screen667, 14 * 375.0 / 320, 16, 10 * 667.0 / 568 },
        { TestApp::screen480, 14, 16 * 320.0 / 375, 10 * 480.0 / 568 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.height);
        server.replyToAction("getMyShareDetail", json(summaryReply));
        launch(c.screen);
        auto page = openFriends();
        ASSERT_TRUE(page);
        double W = c.screen.width;
        double P = page->bounds().height();
        EXPECT_DOUBLE_EQ(page->bounds().width(), W);
        // The page height minus a fixed 164 is split into 12 units. A page 500 high, for example,
        // gives a unit of 28.
        double u = (P - 164) / 12;
        EXPECT_NEAR(page->inviteButton()->frame().height(), u, 1e-9);
        EXPECT_NEAR(page->upView()->frame().y(), 64 + u, 1e-9);
        EXPECT_NEAR(page->upView()->frame().height(), 3 * u, 1e-9);
        EXPECT_NEAR(page->pictureView()->frame().height(), 6 * u, 1e-9);
        EXPECT_NEAR(page->inviteButton()->frame().x(), 15, 1e-9);
        EXPECT_NEAR(page->inviteButton()->frame().maxX(), W - 15, 1e-9);
        // The copy button ends 90 above the page bottom. Its width is 172/395 of the inner width:
        // on a 320-wide screen, 290 × 172 / 395 ≈ 126.28.
        EXPECT_NEAR(page->copyButton()->frame().maxY(), P - 90, 1e-9);
        EXPECT_NEAR(page->copyButton()->frame().width(), (W - 30) * 172 / 395, 1e-9);
        EXPECT_NEAR(page->copyButton()->frame().x() - page->codeLabel()->frame().maxX(), 7, 1e-9);
        EXPECT_NEAR(page->codeLabel()->frame().y(), page->inviteButton()->frame().maxY() + 10, 1e-9);
        EXPECT_NEAR(page->totalLabel()->font().size, c.totalFont, 1e-9);
        EXPECT_NEAR(page->codeLabel()->font().size, c.codeFont, 1e-9);
        const auto& levels = page->upView()->levelViews();
        EXPECT_NEAR(levels[0]->peopleLabel()->font().size, c.levelFont, 1e-9);
        // The three level views sit 0.6 apart with equal widths, and the last one ends at the
        // right edge.
        EXPECT_NEAR(levels[1]->frame().x() - levels[0]->frame().maxX(), 0.6, 1e-9);
        EXPECT_NEAR(levels[2]->frame().maxX(), W, 1e-9);
        EXPECT_NEAR(levels[0]->frame().width(), levels[2]->frame().width(), 1e-9);
        // Dropped before the next case so that launch builds a new app for the next screen size.
        app.reset();
    }
}

// The tab shows no bar, also after a visit elsewhere, and asks for its summary once.
TEST_F(FriendsPage, NoBarAndOneRequest)
{
    server.replyToAction("getMyShareDetail", json(summaryReply));
    launch();
    ASSERT_TRUE(openFriends());
    // The friends stack hides its bar while the first tab's stack shows one. Returning to the
    // friends tab keeps the bar hidden and sends no second request.
    EXPECT_TRUE(stack(3)->isNavigationBarHidden());
    ASSERT_TRUE(tapTab(0));
    EXPECT_FALSE(stack(0)->isNavigationBarHidden());
    ASSERT_TRUE(tapTab(3));
    app->runUntilIdle();
    app->advance(1s);
    EXPECT_TRUE(stack(3)->isNavigationBarHidden());
    EXPECT_EQ(sent(), 1u);
}

// A failed request says so in place of the spinner and leaves the page empty; the next
// visit of the tab asks again.
TEST_F(FriendsPage, FailureSaysSoAndTheNextVisitRetries)
{
    // Covers a transport failure, JSON whose root is not an object, and an HTML body with a 200
    // status.
    static const ScriptedReply broken[] = { failure(), json("[1,2]"), { 200, "text/html", "<html>" } };
    for (const auto& reply : broken) {
        server.clearRequests();
        server.replyToAction("getMyShareDetail", reply);
        launch();
        EXPECT_FALSE(openFriends());
        EXPECT_EQ(app->overlayText(), "网络状况不佳"); // 6 characters: 1 s
        EXPECT_EQ(sent(), 1u);
        // Two seconds is past the message's display time, so the overlay is gone.
        app->advance(2s);
        EXPECT_FALSE(app->overlayShown());

        server.replyToAction("getMyShareDetail", json(summaryReply));
        // Leaving the tab and opening it again sends a second request, which succeeds with the
        // full summary.
        ASSERT_TRUE(tapTab(0));
        EXPECT_TRUE(openFriends());
        EXPECT_EQ(sent(), 2u);
        app.reset();
    }
}

// Copy puts the bare code on the pasteboard; a summary without a code copies nothing.
TEST_F(FriendsPage, CopyTakesTheCodeAlone)
{
    // A numeric code is copied as its decimal text. A null, missing or empty code leaves the
    // label's prefix alone, copies nothing and shows no toast.
    static const struct {
        const char* reply;
        std::optional<std::string> copied;
        const char* label;
    } cases[] = {
        { R"({"inviteKey":"K7Q2"})", "K7Q2", " 我的邀请码K7Q2" },
        { R"({"inviteKey":80417})", "80417", " 我的邀请码80417" },
        { R"({"inviteKey":null})", std::nullopt, " 我的邀请码" },
        { R"({})", std::nullopt, " 我的邀请码" },
        { R"({"inviteKey":""})", std::nullopt, " 我的邀请码" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.replyToAction("getMyShareDetail", json(c.reply));
        launch();
        auto page = openFriends();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->codeLabel()->text(), c.label);
        ASSERT_TRUE(app->tap(page->copyButton()));
        // nullopt means nothing is on the pasteboard, which was cleared at launch.
        EXPECT_EQ(Pasteboard::generalPasteboard().string(), c.copied);
        if (c.copied)
            EXPECT_EQ(app->toastText(), "内容已经复制到剪切板");
        else
            EXPECT_FALSE(app->toastText());
        app.reset();
    }
}

// The invite button starts the profit tab's invitation share over the friends page.
TEST_F(FriendsPage, InviteOpensTheInvitationPicker)
{
    server.replyToAction("getMyShareDetail", json(summaryReply));
    // The share URL is the server address joined to the share path with a single slash, as checked
    // below.
    server.replyToAction("getConfig", json(R"({"config":{"webServerUrl":"http://share.example","shareUrl":"invite?c=K7Q2"}})"));
    launch();
    auto page = openFriends();
    ASSERT_TRUE(page);
    ASSERT_TRUE(app->tap(page->inviteButton()));
    EXPECT_TRUE(app->runUntil([&] {
        const auto& shown = ShareService::shared().presentation();
        return shown && shown->kind == SharePresentation::Kind::Picker;
    }));
    // The selected tab stays on friends, so the picker opens over this page.
    EXPECT_EQ(shell()->selectedIndex(), 3u);
    EXPECT_EQ(ShareService::shared().presentation()->content.url, "http://share.example/invite?c=K7Q2");
    EXPECT_TRUE(app->viewWithText("二维码")) << "the picker shows over the friends page";
}

// The page's invite callback does not keep the tab root alive: a new shell (the next
// login) lets the old friends page go.
TEST_F(FriendsPage, PageGoesWithItsShell)
{
    server.replyToAction("getMyShareDetail", json(summaryReply));
    launch();
    ASSERT_TRUE(openFriends());
    std::weak_ptr<FriendsViewController> old = friends();
    std::weak_ptr<FriendMainView> page = friends()->mainView();
    // Installs a fresh shell as the window's root. Once pending work runs, both weak pointers
    // expire, showing that nothing left behind, such as the invite callback, still owns the old
    // page.
    app->window()->setRootViewController(std::make_shared<MainTabBarController>());
    app->runUntilIdle();
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(page.expired());
}
