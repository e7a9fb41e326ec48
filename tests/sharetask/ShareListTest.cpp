#include "tests/sharetask/ShareTaskFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/RefreshView.h"

#include <chrono>

using namespace platform;
using namespace std::chrono_literals;

// The caption and the list below it follow the screen; each task is one card of 140
// points with 6 between cards, its banner, text and reward.
TEST_F(ShareTab, CardsShowTheTasks)
{
    static const struct {
        Size screen;
        double captionSize;
    } screens[] = {
        { TestApp::screen568, 13.0 * 320 / 375 },
        { TestApp::screen667, 13 },
    };
    for (const auto& row : screens) {
        SCOPED_TRACE(row.screen.width);
        double W = row.screen.width;
        double H = row.screen.height;
        server.clearRequests();
        script(0, { json({ { "ads", { task("a"), task("b", { { "reward", 12.5 } }), task("c", { { "reward", "3" }, { "content", nullptr } }) } } }) });
        launch(row.screen);
        openTab();

        auto caption = std::dynamic_pointer_cast<Label>(app->viewWithText("分享就能赚钱 被查看越多赚越多"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->frame(), (Rect { 17, 64, W - 30, 35 }));
        EXPECT_DOUBLE_EQ(caption->font().size, row.captionSize);
        EXPECT_EQ(caption->textColor(), Color::rgb(90, 90, 90));
        const auto& table = list()->tableView();
        EXPECT_EQ(table->frame(), (Rect { 0, 99, W, H - 64 - 35 - 49 }));

        EXPECT_EQ(indexesAsked(), (std::vector<int> { 0 }));
        EXPECT_EQ(server.requestsTo(path("wxinShareAdList")).at(0).form()["account"], phone);
        ASSERT_EQ(table->numberOfSections(), 3);
        const char* rewards[] = { "+0.50元", "+12.50元", "+3.00元" };
        const char* texts[] = { "a", "b", "" };
        for (int section = 0; section < 3; ++section) {
            SCOPED_TRACE(section);
            EXPECT_EQ(table->numberOfRowsInSection(section), 1);
            EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, section)).height(), 140);
            EXPECT_EQ(table->rectForHeaderInSection(section).height(), 6);
            auto cell = card(section);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->moneyLabel()->text(), rewards[section]);
            EXPECT_EQ(cell->detailLabe()->text(), texts[section]);
            EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
        }
        // The cards follow each other with only the 6-point gap between them.
        EXPECT_NEAR(table->rectForRowAtIndexPath(IndexPath::forRow(0, 1)).y(), 6 + 140 + 6, 1e-6);
        auto first = card(0);
        EXPECT_EQ(first->customImgView()->imageURL(), "http://img.example/a.png");
        EXPECT_EQ(first->customImgView()->frame(), (Rect { 5, 5, W - 10, 130 }));
        EXPECT_EQ(first->detailLabe()->frame(), (Rect { 5, 110, W - 80, 20 }));
        EXPECT_EQ(first->moneyLabel()->frame(), (Rect { W - 80, 110, 65, 20 }));
        EXPECT_EQ(first->moneyLabel()->textColor(), Color::rgb(23, 176, 138));
        EXPECT_FALSE(app->overlayShown());
        EXPECT_EQ(app->toastText(), std::nullopt);
        EXPECT_FALSE(table->refreshHeader()->isRefreshing());
        app.reset();
    }
}

// Pulling up adds the next page; an empty page says so and the next pull goes on to
// the following index; a page that failed is asked for again, not skipped. Pulling
// down starts again from the first page.
TEST_F(ShareTab, PagesAddUpAndStartAgain)
{
    script(0, { page("first", 3), page("fresh", 2) });
    script(1, { page("second", 2) });
    script(3, { failure(), page("fourth", 1) });
    launch();
    openTab();
    ASSERT_EQ(taskTexts().size(), 3u);

    static const struct {
        const char* name;
        std::size_t tasks;
        std::optional<std::string> overlay;
        std::optional<std::string> toast;
        int index;
    } pulls[] = {
        { "next page", 5, std::nullopt, std::nullopt, 1 },
        { "empty page", 5, std::nullopt, "没有更多了", 1 + 1 },
        { "failed page", 5, "当前网络不给力呦!", std::nullopt, 3 },
        { "failed page asked again", 6, std::nullopt, std::nullopt, 3 },
        { "after it", 6, std::nullopt, "没有更多了", 4 },
    };
    for (const auto& pull : pulls) {
        SCOPED_TRACE(pull.name);
        pullUp();
        app->runUntilIdle();
        EXPECT_EQ(indexesAsked().back(), pull.index);
        EXPECT_EQ(taskTexts().size(), pull.tasks);
        EXPECT_EQ(list()->tableView()->numberOfSections(), static_cast<int>(pull.tasks));
        EXPECT_EQ(app->overlayText(), pull.overlay);
        EXPECT_EQ(app->toastText(), pull.toast);
        EXPECT_FALSE(list()->tableView()->refreshFooter()->isRefreshing());
        app->advance(2s);
    }
    EXPECT_EQ(taskTexts().at(3), "second-0");
    EXPECT_EQ(taskTexts().at(5), "fourth-0");

    pullDown();
    app->runUntilIdle();
    app->advance(300ms);
    EXPECT_EQ(taskTexts(), (std::vector<std::string> { "fresh-0", "fresh-1" }));
    EXPECT_EQ(list()->currentIndex(), 0);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_FALSE(list()->tableView()->refreshHeader()->isRefreshing());
}

// A first page that did not come is not an empty list: the network text stays for its
// time, the tasks on show stay, and the next pull up asks for the page that is missing.
TEST_F(ShareTab, FailedFirstPageIsNotAnEmptyList)
{
    static const struct {
        const char* name;
        bool failAtOpen;
        std::vector<std::string> tasksAfterRefresh;
        int nextIndex;
    } cases[] = {
        { "failed at open", true, {}, 0 },
        { "failed refresh", false, { "first-0", "first-1" }, 1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.failAtOpen)
            script(0, { failure(), page("first", 2) });
        else
            script(0, { page("first", 2), failure() });
        script(1, { page("second", 1) });
        launch();
        openTab();
        if (!row.failAtOpen) {
            ASSERT_EQ(taskTexts().size(), 2u);
            pullDown();
            app->runUntilIdle();
            app->advance(300ms);
        }
        EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
        EXPECT_EQ(app->toastText(), std::nullopt);
        EXPECT_EQ(taskTexts(), row.tasksAfterRefresh);
        EXPECT_FALSE(list()->tableView()->refreshHeader()->isRefreshing());
        app->advance(2s);
        EXPECT_FALSE(app->overlayShown());

        server.clearRequests();
        pullUp();
        app->runUntilIdle();
        EXPECT_EQ(indexesAsked(), (std::vector<int> { row.nextIndex }));
        EXPECT_EQ(taskTexts().size(), row.tasksAfterRefresh.size() + (row.failAtOpen ? 2 : 1));
        app.reset();
    }
}

// No task at all: the toast says so.
TEST_F(ShareTab, EmptyFirstPageSaysThereIsNothing)
{
    script(0, { page("none", 0) });
    launch();
    openTab();
    EXPECT_EQ(app->toastText(), "暂无分享广告哦");
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(list()->tableView()->numberOfSections(), 0);
}

// A next page asked for before the list started again from the first page does not
// land after it.
TEST_F(ShareTab, ANextPageOvertakenByARefreshIsDropped)
{
    script(0, { page("first", 3), page("fresh", 3) });
    script(1, { page("stale", 2).heldUntilReleased("stale"), page("next", 2) });
    launch();
    openTab();
    ASSERT_EQ(taskTexts().size(), 3u);

    pullUp();   // asks for page 1; the answer is held
    pullDown(); // asks for page 0 again, which comes first
    app->runUntilIdle();
    EXPECT_EQ(taskTexts(), (std::vector<std::string> { "fresh-0", "fresh-1", "fresh-2" }));
    server.release("stale");
    app->runUntilIdle();
    EXPECT_EQ(taskTexts(), (std::vector<std::string> { "fresh-0", "fresh-1", "fresh-2" }));
    EXPECT_FALSE(list()->tableView()->refreshFooter()->isRefreshing());
    EXPECT_FALSE(list()->tableView()->refreshHeader()->isRefreshing());
    app->advance(2s);

    pullUp();
    app->runUntilIdle();
    EXPECT_EQ(taskTexts().size(), 5u);
    EXPECT_EQ(taskTexts().at(3), "next-0");
}
