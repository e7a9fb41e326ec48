/*
 * Tests the app detail page against a scripted server: what it asks for, and how the reply's
 * title, category, steps and total are shown. It also checks how the page is laid out on each
 * screen size and how it behaves on a failed or late reply. The AppDetail fixture builds replies
 * with appReply and step, pushes a page for a fixed id through openApp, and reads the step rows
 * from the page's scroll view.
 */
#include "tests/tasks/TasksFixture.h"

#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Image.h"
#include "rewards/DetailInfoViewController.h"
#include "rewards/SingleView.h"
#include "support/MyTool.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

Value appReply(Value appad)
{
    // The reply body wraps the app object under the appad key.
    return Value { { "appad", std::move(appad) } };
}

Value step(const std::string& text, Value lijin)
{
    return Value { { "description", text }, { "lijin", std::move(lijin) } };
}

}

class AppDetail : public TasksTest {
protected:
    // Pushes the page for app 41 onto the profit tab's stack, as a banner tap does, and
    // lets the reply arrive.
    std::shared_ptr<DetailInfoViewController> openApp(const ScriptedReply& reply, Size screen = TestApp::screen568)
    {
        // The reply is scripted before launch, so the page's first request already gets it.
        server.replyToAction("appadForSingle", reply);
        launch(screen);
        auto page = std::make_shared<DetailInfoViewController>();
        page->setId("41");
        profitStack()->pushViewController(page, true);
        // The push is animated, so a second of manual time lets both the push and the reply finish
        // before the page is checked.
        app->advance(1s);
        return page;
    }

    static std::vector<std::shared_ptr<SingleView>> stepRows(const DetailInfoViewController& page)
    {
        return findViews<SingleView>(page.scrollView());
    }
};

// The user taps an app banner of the profit tab: the page asks for that app by the
// banner's id and shows it once it comes.
TEST_F(AppDetail, BannerOpensTheAppItStandsFor)
{
    // The hot-apps reply puts one banner on the profit tab, and the detail request must carry that
    // banner's id.
    server.replyToAction("hotAppads", json(R"({"appads":[{"id":"77.6","picUrl":"/app77.png"}]})"));
    server.replyToAction("appadForSingle", json(R"({"appad":{"title":"消消乐","type":6001,"picSmall":"/small77.png",
        "description":"三关即得","missionList":[{"description":"下载安装","lijin":1},{"description":"试玩三分钟","lijin":0.5}]}})")
                                                .heldUntilReleased());
    launch();
    auto carousel = findView<BannerCarousel>(profit()->scrollView());
    ASSERT_TRUE(carousel);
    ASSERT_TRUE(UIDriver::tap(carousel));
    auto page = app->topScreenAs<DetailInfoViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "应用详情");
    EXPECT_EQ(app->overlayText(), "加载中");
    EXPECT_FALSE(page->nameLabel());

    server.release(path("appadForSingle"));
    // The released reply comes back from another thread, hence a real wait rather than a drain.
    ASSERT_TRUE(app->runUntil([&] { return page->nameLabel() != nullptr; }));
    app->advance(1s);
    EXPECT_FALSE(app->overlayShown());
    auto request = server.requestsTo(path("appadForSingle")).at(0);
    // The banner id 77.6 is sent as 77: the fraction is dropped.
    EXPECT_EQ(request.form().at("appId"), "77");
    EXPECT_EQ(request.form().at("account"), "13700000000");

    EXPECT_EQ(page->nameLabel()->text(), "消消乐");
    EXPECT_EQ(page->categoryLabel()->text(), "休闲益智");
    // The two steps, 1 and 0.5, add up to the total shown here.
    EXPECT_EQ(page->totalLabel()->text(), "+1.50元");
    EXPECT_EQ(page->descriptionLabel()->text(), "三关即得");
    EXPECT_EQ(page->pictureView()->imageURL(), "/small77.png");
    auto rows = stepRows(*page);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->descriptionLabel()->text(), "下载安装");
    EXPECT_EQ(rows[0]->rewardLabel()->text(), "1.00");
    EXPECT_EQ(rows[1]->descriptionLabel()->text(), "试玩三分钟");
    EXPECT_EQ(rows[1]->rewardLabel()->text(), "0.50");
    EXPECT_NE(UIDriver::findViewWithText(page->scrollView(), "总奖励"), nullptr);

    // "下载" carries no action: the page stays and nothing is asked.
    server.clearRequests();
    ASSERT_TRUE(app->tap(page->downloadButton()));
    app->advance(1s);
    EXPECT_EQ(app->topScreen(), page);
    EXPECT_EQ(server.requestCount(), 0u);
}

// The page stacks from the picture down; the picture is shorter on a short screen, and
// everything below follows it.
TEST_F(AppDetail, PageIsLaidOutFromThePictureDown)
{
    // contentBeforeReply is the scroll view's content size while the reply is still held.
    static const struct {
        Size screen;
        double pictureHeight;
        Size contentBeforeReply;
    } screens[] = {
        { TestApp::screen480, 110, { 320, 480 } },
        { TestApp::screen568, 130, { 320, 505 } },
        { TestApp::screen667, 130, { 375, 604 } },
    };
    const std::string description = "一段说明";
    for (const auto& row : screens) {
        SCOPED_TRACE(row.screen.height);
        double W = row.screen.width;
        double H = row.screen.height;
        server.replyToAction("appadForSingle", jsonOf(appReply({ { "title", "应用" }, { "description", description },
                                                            { "missionList", { step("一", 1), step("二", 2), step("三", 3) } } }))
                                                   .heldUntilReleased());
        launch(row.screen);
        auto page = std::make_shared<DetailInfoViewController>();
        page->setId("41");
        profitStack()->pushViewController(page, false);
        app->runUntilIdle();
        // Exactly one request waits at the server, so the empty layout is measured before any
        // reply.
        ASSERT_EQ(server.heldAt(path("appadForSingle")), 1u);
        EXPECT_EQ(page->scrollView()->frame(), (Rect { 0, 64, W, H - 64 }));
        EXPECT_EQ(page->scrollView()->contentSize(), row.contentBeforeReply);
        server.release(path("appadForSingle"));
        app->runUntilIdle();
        ASSERT_TRUE(page->nameLabel());

        double pictureBottom = row.pictureHeight;
        EXPECT_EQ(page->pictureView()->frame(), (Rect { 0, 0, W, row.pictureHeight }));
        EXPECT_EQ(page->nameLabel()->frame(), (Rect { 20, pictureBottom + 15, 100, 30 }));
        EXPECT_EQ(page->categoryLabel()->frame(), (Rect { 20, pictureBottom + 45, 80, 30 }));
        EXPECT_EQ(page->totalLabel()->frame(), (Rect { W - 100, pictureBottom + 45, 80, 30 }));
        auto caption = UIDriver::findViewWithText(page->scrollView(), "总奖励");
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->frame(), (Rect { W - 90, pictureBottom + 15, 60, 30 }));
        // Worked through for the 568 screen: picture bottom 130, first rule 215, step rows at 225,
        // 250 and 275, second rule at 310, and the description from 320. The button sits 22.5
        // points below the description.
        double firstRule = pictureBottom + 85;
        EXPECT_EQ(page->firstRule()->frame(), (Rect { 20, firstRule, W - 40, 0.8 }));
        auto rows = stepRows(*page);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->frame(), (Rect { 20, firstRule + 10 + 25.0 * static_cast<double>(i), W - 40, 25 }));
            EXPECT_EQ(rows[i]->rewardLabel()->frame(), (Rect { W - 90, 0, 50, 25 }));
        }
        EXPECT_EQ(page->secondRule()->frame(), (Rect { 20, firstRule + 95, W - 40, 0.8 }));
        double descriptionHeight = MyTool::stringHeightWithString(description, 12, W - 40);
        EXPECT_EQ(page->descriptionLabel()->frame(), (Rect { 20, firstRule + 105, W - 40, descriptionHeight }));
        double buttonY = firstRule + 105 + descriptionHeight + 22.5;
        EXPECT_EQ(page->downloadButton()->frame(), (Rect { 40, buttonY, W - 80, 35 }));
        EXPECT_EQ(page->downloadButton()->currentTitle(), "下载");
        // A short page keeps the content one point taller than the frame.
        EXPECT_EQ(page->scrollView()->contentSize(), (Size { W, H - 63 }));
    }
}

// The total adds the steps in single precision; each row shows its own reward.
TEST_F(AppDetail, TotalRewardOfTheSteps)
{
    // Each row formats its own reward in double precision with two decimals, while the total sums
    // in single precision. So 0.045 shows 0.04 in its row but 0.05 in the total, and 1e300 becomes
    // inf. A text reward is read as a number, with unreadable text counting as 0. A single step
    // object instead of an array still gives one row.
    static const struct {
        const char* name;
        Value steps;
        std::vector<std::string> rowRewards;
        const char* total;
    } cases[] = {
        { "three steps", { step("a", 0.5), step("b", 1.2), step("c", 0.3) }, { "0.50", "1.20", "0.30" }, "+2.00元" },
        { "rounding differs", { step("a", 0.045) }, { "0.04" }, "+0.05元" },
        { "rewards as text", { step("a", "1.25"), step("b", "abc") }, { "1.25", "0.00" }, "+1.25元" },
        { "no steps", Value::array(), {}, "+0.00元" },
        { "a single object", step("a", 3), { "3.00" }, "+3.00元" },
        { "beyond single precision", { step("a", 1e300) }, { Values::format("%.2f", 1e300) }, "+inf元" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto page = openApp(jsonOf(appReply({ { "title", "应用" }, { "missionList", row.steps } })));
        ASSERT_TRUE(page->totalLabel());
        EXPECT_EQ(page->totalLabel()->text(), row.total);
        auto rows = stepRows(*page);
        ASSERT_EQ(rows.size(), row.rowRewards.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->rewardLabel()->text(), row.rowRewards[i]);
        // The second rule lies 25 points lower for each step, 20 below the first without any.
        EXPECT_EQ(page->secondRule()->frame().y() - page->firstRule()->frame().y(), 20 + 25.0 * static_cast<double>(rows.size()));
    }
}

TEST_F(AppDetail, CategoryLabels)
{
    static const struct {
        std::int64_t code;
        std::optional<std::string> label;
    } cases[] = {
        { 1001, "社交通讯" },
        { 1010, "办公学习" },
        { 6001, "休闲益智" },
        { 6007, "网络游戏" },
        { 6009, "体育竞技" },
        { 1000, std::nullopt },
        { 1011, std::nullopt },
        { 2000, std::nullopt },
        { 6010, std::nullopt },
        { 0, std::nullopt },
        { -1001, std::nullopt },
    };
    // The cases probe the edges: 1001, 1010, 6001, 6007 and 6009 are named, while 1000, 1011,
    // 6010, 2000, zero and a negative code are not.
    for (const auto& row : cases)
        EXPECT_EQ(DetailInfoViewController::stringWithType(row.code), row.label) << row.code;

    // On the page the code is truncated, and text codes are read as numbers.
    static const struct {
        Value type;
        const char* shown;
    } onPage[] = { { 6007.9, "网络游戏" }, { "1004", "理财购物" }, { 2000, "" }, { 1e20, "" }, { nullptr, "" } };
    for (const auto& row : onPage) {
        SCOPED_TRACE(row.type.dump());
        auto page = openApp(jsonOf(appReply({ { "type", row.type } })));
        ASSERT_TRUE(page->categoryLabel());
        EXPECT_EQ(page->categoryLabel()->text(), row.shown);
    }
}

// A description that pushes the button to the bottom of the frame or beyond lets the
// page scroll to 20 points below the button.
TEST_F(AppDetail, LongDescriptionScrollsToTheButton)
{
    std::string longText;
    // Sixty repeats make the description long enough to push the button past the 504-point frame
    // height (568 - 64).
    for (int i = 0; i < 60; ++i)
        longText += "这款应用可以帮助你每天赚取更多的礼金。";
    auto page = openApp(jsonOf(appReply({ { "title", "应用" }, { "description", longText }, { "missionList", { step("一", 1) } } })));
    ASSERT_TRUE(page->downloadButton());
    double bottom = page->downloadButton()->frame().maxY();
    ASSERT_GE(bottom, 568 - 64);
    EXPECT_EQ(page->scrollView()->contentSize(), (Size { 320, bottom + 20 }));
    // The user scrolls down to the button.
    for (int swipes = 0; swipes < 20 && !UIDriver::tapProblem(*page->downloadButton()).empty(); ++swipes) {
        app->swipe({ 160, 450 }, { 160, 250 }, 20);
        // Each swipe drags 200 points upward in 20 steps, for at most 20 swipes. Three seconds of
        // manual time let whatever the swipe set moving run out before the button is checked
        // again.
        app->advance(3s);
    }
    EXPECT_TRUE(UIDriver::tapProblem(*page->downloadButton()).empty());
}

// A failed request keeps its network error text on screen for its full time and leaves
// the page empty: no app worth 0.00 with a download button.
TEST_F(AppDetail, FailedRequestShowsTheErrorAndNoApp)
{
    // A transport failure, a body that is not JSON and an empty 200 reply must all end the same
    // way.
    static const ScriptedReply replies[] = { failure(), json("not json"), ScriptedReply(200, "application/json", "") };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        server.replyToAction("appadForSingle", reply);
        launch();
        auto page = std::make_shared<DetailInfoViewController>();
        page->setId("41");
        profitStack()->pushViewController(page, false);
        app->runUntilIdle();
        EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
        // 9 characters: 1.15 s, then the fade.
        app->advance(1s);
        EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
        // Two seconds in all outlasts the 1.15 s display and its fade.
        app->advance(1s);
        EXPECT_FALSE(app->overlayShown());
        EXPECT_FALSE(page->nameLabel());
        EXPECT_FALSE(page->downloadButton());
        EXPECT_TRUE(page->scrollView()->subviews().empty() || findViews<Label>(page->scrollView()).empty());
    }
}

// A page left before its reply comes adds nothing; the spinner still goes.
TEST_F(AppDetail, LeavingBeforeTheReplyComes)
{
    server.replyToAction("appadForSingle", jsonOf(appReply({ { "title", "迟到的应用" } })).heldUntilReleased());
    launch();
    std::weak_ptr<DetailInfoViewController> weakPage;
    {
        auto page = std::make_shared<DetailInfoViewController>();
        page->setId("41");
        weakPage = page;
        profitStack()->pushViewController(page, false);
    }
    app->runUntilIdle();
    ASSERT_EQ(server.heldAt(path("appadForSingle")), 1u);
    EXPECT_EQ(app->overlayText(), "加载中");
    profitStack()->popViewControllerAnimated(false);
    app->runUntilIdle();
    // Expiry shows the pending request does not keep the page alive.
    EXPECT_TRUE(weakPage.expired());
    // The reply now arrives with no page to fill; only the spinner must go.
    server.release(path("appadForSingle"));
    app->advance(1s);
    EXPECT_FALSE(app->overlayShown());
    // Nothing showing the late title may appear anywhere in the window.
    EXPECT_FALSE(app->viewWithText("迟到的应用"));
}
