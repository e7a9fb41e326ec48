#include "tests/tasks/TasksFixture.h"

#include "account/MyInfoDetailController.h"
#include "platform/foundation/Log.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Image.h"
#include "rewards/CreditWebViewController.h"
#include "rewards/DetailMissionView.h"
#include "rewards/LineView.h"
#include "rewards/MissionViewController.h"
#include "rewards/SigleMissionView.h"
#include "support/Flashpane.h"

#include <typeinfo>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// A task as the server lists it; the test fills in what it is about.
Value task(int category, const std::string& title, Value more = Value::object())
{
    Value mission { { "category", category }, { "title", title }, { "description", title + "的说明" }, { "lijin", 0.5 },
        { "type", 3 }, { "complete", 0 }, { "buttonWord", "去完成" } };
    for (auto& [key, value] : more.items())
        mission[key] = value;
    return mission;
}

Value missionReply(std::vector<Value> tasks)
{
    return Value { { "list", Value(std::move(tasks)) } };
}

}

class MissionScreen : public TasksTest {
protected:
    // Opens the task list on the profit tab's stack, as the panel's task button does (on
    // a short screen that button lies under the tab bar until the tab is scrolled), and
    // lets its list arrive.
    std::shared_ptr<MissionViewController> openTasks(const ScriptedReply& reply, Size screen = TestApp::screen568)
    {
        server.replyToAction("getMissionList", reply);
        launch(screen);
        profitStack()->pushViewController(std::make_shared<MissionViewController>(), true);
        app->advance(1s);
        return app->topScreenAs<MissionViewController>();
    }

    static std::vector<std::shared_ptr<SigleMissionView>> rows(const MissionViewController& screen)
    {
        return findViews<SigleMissionView>(screen.scrollView());
    }
    static std::vector<std::shared_ptr<LineView>> headers(const MissionViewController& screen)
    {
        return findViews<LineView>(screen.scrollView());
    }
    std::shared_ptr<DetailMissionView> popup() const
    {
        return std::dynamic_pointer_cast<DetailMissionView>(onWindow(MissionViewController::popupTag));
    }
    // Swipes the list up until the row's button can be tapped.
    bool scrollToReach(const MissionViewController& screen, const std::shared_ptr<SigleMissionView>& row)
    {
        Rect list = screen.scrollView()->frame();
        for (int swipes = 0; swipes < 20; ++swipes) {
            if (UIDriver::tapProblem(*row->button()).empty())
                return true;
            app->swipe({ list.midX(), list.maxY() - 40 }, { list.midX(), list.maxY() - 140 }, 20);
            app->advance(3s);
        }
        return false;
    }
    // Taps the row's "查看详情" and lets the pop-in run.
    std::shared_ptr<DetailMissionView> openPopup(const std::shared_ptr<SigleMissionView>& row)
    {
        EXPECT_TRUE(app->tap(row->button()));
        app->advance(300ms);
        return popup();
    }
};

// The two sections stack from the top of the scroll view, each header followed by its
// rows 65 points apart; the server's order is kept within a section.
TEST_F(MissionScreen, SectionsAndRowsAreLaidOutFromTheTop)
{
    static const struct {
        const char* name;
        int newcomer;
        int limited;
        std::vector<double> headerYs;
        std::vector<const char*> headerPictures;
        std::vector<double> rowYs;
    } cases[] = {
        { "limited only", 0, 1, { 15 }, { "limitTime" }, { 48 } },
        { "newcomer only", 2, 0, { 15 }, { "newComer" }, { 46, 111 } },
        { "three and one", 3, 1, { 15, 253 }, { "newComer", "limitTime" }, { 46, 111, 176, 286 } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Limited-time tasks first on the wire, and one of another category that is dropped.
        std::vector<Value> tasks;
        for (int i = 0; i < row.limited; ++i)
            tasks.push_back(task(2, "限时" + std::to_string(i)));
        tasks.push_back(task(3, "其他"));
        for (int i = 0; i < row.newcomer; ++i)
            tasks.push_back(task(1, "新手" + std::to_string(i)));
        auto screen = openTasks(jsonOf(missionReply(tasks)));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "我的任务");
        EXPECT_EQ(screen->scrollView()->frame(), (Rect { 0, 64, 320, 504 }));
        EXPECT_EQ(screen->scrollView()->backgroundColor(), Color::rgb(237, 237, 237));
        EXPECT_EQ(sent("getMissionList"), 1u);
        EXPECT_FALSE(app->overlayShown());

        auto shownHeaders = headers(*screen);
        ASSERT_EQ(shownHeaders.size(), row.headerYs.size());
        for (std::size_t i = 0; i < shownHeaders.size(); ++i) {
            EXPECT_EQ(shownHeaders[i]->frame(), (Rect { 0, row.headerYs[i], 320, 18 }));
            EXPECT_EQ(shownHeaders[i]->imageView()->frame(), (Rect { 0, 0, 320, 18 }));
            ASSERT_TRUE(shownHeaders[i]->imageView()->image());
            EXPECT_EQ(shownHeaders[i]->imageView()->image()->name(), row.headerPictures[i]);
        }
        auto shownRows = rows(*screen);
        ASSERT_EQ(shownRows.size(), row.rowYs.size());
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < shownRows.size(); ++i) {
            EXPECT_EQ(shownRows[i]->frame(), (Rect { 0, row.rowYs[i], 320, 60 }));
            titles.push_back(shownRows[i]->titleLabel()->text());
        }
        std::vector<std::string> expected;
        for (int i = 0; i < row.newcomer; ++i)
            expected.push_back("新手" + std::to_string(i));
        for (int i = 0; i < row.limited; ++i)
            expected.push_back("限时" + std::to_string(i));
        EXPECT_EQ(titles, expected);
        // A short list leaves the content one point taller than the frame.
        EXPECT_EQ(screen->scrollView()->contentSize(), (Size { 320, 505 }));
    }
}

// A failed request, an empty list and a list of only unknown categories leave the grey
// area empty, without a word.
TEST_F(MissionScreen, NothingToShowLeavesTheScreenEmpty)
{
    static const ScriptedReply replies[] = {
        failure(),
        jsonOf(missionReply({})),
        jsonOf(missionReply({ task(0, "零"), task(5, "五") })),
        json(R"({"list":"坏"})"),
        json("[]"),
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        auto screen = openTasks(reply);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->scrollView()->subviews().empty() || (rows(*screen).empty() && headers(*screen).empty()));
        EXPECT_FALSE(app->overlayShown());
        EXPECT_FALSE(app->toastText());
        EXPECT_TRUE(app->visibleAlerts().empty());
    }
}

// What one row says about its task.
TEST_F(MissionScreen, RowShowsTitleProgressDescriptionAndReward)
{
    static const struct {
        const char* name;
        Value fields;
        std::optional<std::string> progress;
        const char* reward;
    } cases[] = {
        { "no steps", { { "stepCountDone", 0 }, { "stepCountTotal", 0 }, { "lijin", 1.5 } }, std::nullopt, "1.50元" },
        { "new, none of three done", { { "stepCountDone", 0 }, { "stepCountTotal", 3 }, { "lijin", 2 } }, "(完成度0/3)", "2.00元" },
        { "two of five", { { "stepCountDone", 2 }, { "stepCountTotal", 5 }, { "lijin", 0.3 } }, "(完成度2/5)", "0.30元" },
        { "steps as text, truncated", { { "stepCountDone", "2.9" }, { "stepCountTotal", "5.5" }, { "lijin", "10" } }, "(完成度2/5)", "10.00元" },
        { "out-of-range steps", { { "stepCountDone", 1e30 }, { "stepCountTotal", -1e30 }, { "lijin", 0 } }, "(完成度2147483647/-2147483648)", "0.00元" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto screen = openTasks(jsonOf(missionReply({ task(1, "完善资料", row.fields) })));
        ASSERT_TRUE(screen);
        auto shown = rows(*screen);
        ASSERT_EQ(shown.size(), 1u);
        const auto& line = *shown.front();
        EXPECT_EQ(line.titleLabel()->text(), "完善资料");
        EXPECT_EQ(line.titleLabel()->frame().origin, (Point { 15, 10 }));
        EXPECT_EQ(line.descriptionLabel()->text(), "完善资料的说明");
        EXPECT_EQ(line.descriptionLabel()->frame(), (Rect { 15, 28, 225, 25 }));
        EXPECT_EQ(line.rewardLabel()->text(), row.reward);
        EXPECT_EQ(line.rewardLabel()->frame(), (Rect { 240, 7, 60, 25 }));
        EXPECT_EQ(line.button()->frame(), (Rect { 240, 32, 65, 20 }));
        EXPECT_EQ(line.button()->currentTitle(), "查看详情");
        if (row.progress) {
            ASSERT_TRUE(line.progressLabel());
            EXPECT_EQ(line.progressLabel()->text(), *row.progress);
            // Just after the title, whatever its width.
            EXPECT_EQ(line.progressLabel()->frame().x(), line.titleLabel()->frame().maxX() + 5);
            EXPECT_EQ(line.progressLabel()->frame().y(), 13);
        } else {
            EXPECT_FALSE(line.progressLabel());
        }
    }
}

// "查看详情" puts the task's popup over a dimmed cover on the window; the popup's size
// follows the screen.
TEST_F(MissionScreen, PopupShowsTheTaskOverACover)
{
    static const struct {
        Size screen;
        Rect popup;
    } screens[] = {
        { TestApp::screen480, { 30, 100, 260, 270 } },
        { TestApp::screen568, { 40, 130, 240, 260 } },
        { TestApp::screen667, { 40, 130, 295, 315 } },
    };
    for (const auto& row : screens) {
        SCOPED_TRACE(row.screen.height);
        auto screen = openTasks(jsonOf(missionReply({ task(1, "首次分享", { { "description", "分享一次即可" }, { "buttonWord", "去分享" }, { "complete", 1 } }), task(2, "限时签到") })), row.screen);
        ASSERT_TRUE(screen);
        auto shown = rows(*screen);
        ASSERT_EQ(shown.size(), 2u);
        auto detail = openPopup(shown.front());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->frame(), row.popup);
        auto cover = onWindow(MissionViewController::coverTag);
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->frame(), (Rect { 0, 0, row.screen.width, row.screen.height }));
        EXPECT_EQ(cover->alpha(), 0.7);
        // The popup lies above its cover.
        const auto& onTop = app->window()->subviews();
        EXPECT_EQ(onTop.back(), detail);

        auto texts = testing_support::labelTexts(detail);
        for (const char* text : { "任务详情", "首次分享", "已完成", "任务说明:", "分享一次即可" })
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        EXPECT_EQ(detail->startButton()->currentTitle(), "去分享");
        double w = row.popup.width();
        double h = row.popup.height();
        EXPECT_EQ(detail->startButton()->frame(), (Rect { 20, h - 57.5, w - 40, 35 }));
        EXPECT_EQ(detail->closeButton()->frame(), (Rect { w - 26, 4, 22, 20 }));
        EXPECT_EQ(detail->descriptionLabel()->frame().width(), w - 40);

        // The cover takes the touches meant for the rows below it.
        EXPECT_FALSE(app->tap(shown.back()->button()));
        EXPECT_EQ(findViews<DetailMissionView>(app->window()).size(), 1u);

        // The close button takes both away; the rows answer again.
        ASSERT_TRUE(app->tap(detail->closeButton()));
        EXPECT_FALSE(onWindow(MissionViewController::popupTag));
        EXPECT_FALSE(onWindow(MissionViewController::coverTag));
        ASSERT_TRUE(openPopup(shown.back()));
        EXPECT_EQ(popup()->stateLabel()->text(), "未完成");
        EXPECT_EQ(app->topScreen(), screen);
    }
}

// The validity line shows month and day of the end date; an empty end date shows none.
TEST_F(MissionScreen, ValidityLine)
{
    static const struct {
        Value timeEnd;
        std::optional<std::string> shown;
    } cases[] = {
        { "2026-12-31 23:59:59", "有效期至:12-31" },
        { "2026-01-05", "有效期至:01-05" },
        { "", std::nullopt },
        { "  \n", std::nullopt },
        { "(null)", std::nullopt },
        { "<null>", std::nullopt },
        { nullptr, std::nullopt },
        // Too short to hold a date: shown whole rather than cut.
        { "2026", "有效期至:2026" },
        { "明天", "有效期至:明天" },
        { 20261231, "有效期至:20261231" },
    };
    std::vector<Value> tasks;
    for (const auto& row : cases)
        tasks.push_back(task(1, "任务", { { "timeEnd", row.timeEnd } }));
    auto screen = openTasks(jsonOf(missionReply(tasks)), TestApp::screen667);
    ASSERT_TRUE(screen);
    auto shown = rows(*screen);
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(cases[i].timeEnd.dump());
        ASSERT_TRUE(scrollToReach(*screen, shown[i]));
        auto detail = openPopup(shown[i]);
        ASSERT_TRUE(detail);
        if (cases[i].shown) {
            ASSERT_TRUE(detail->validityLabel());
            EXPECT_EQ(detail->validityLabel()->text(), *cases[i].shown);
            EXPECT_EQ(detail->validityLabel()->frame(), (Rect { 20, 91, 255, 20 }));
        } else {
            EXPECT_FALSE(detail->validityLabel());
        }
        ASSERT_TRUE(app->tap(detail->closeButton()));
    }
}

// A list longer than the screen scrolls far enough to reach its last row.
TEST_F(MissionScreen, LongListReachesItsLastRow)
{
    std::vector<Value> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(task(1, "新手" + std::to_string(i)));
    for (int i = 0; i < 5; ++i)
        tasks.push_back(task(2, "限时" + std::to_string(i)));
    auto screen = openTasks(jsonOf(missionReply(tasks)), TestApp::screen480);
    ASSERT_TRUE(screen);
    auto shown = rows(*screen);
    ASSERT_EQ(shown.size(), 11u);
    // Six newcomer rows, the second header at 448, its last row at 481 + 4 * 65 = 741.
    EXPECT_EQ(shown.back()->frame().y(), 741);
    EXPECT_EQ(screen->scrollView()->contentSize(), (Size { 320, 816 }));
    ASSERT_TRUE(scrollToReach(*screen, shown.back()));
    auto detail = openPopup(shown.back());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(UIDriver::findViewWithText(detail, "限时4"));
}

// The start button always closes the popup, then leads where the task's type says.
TEST_F(MissionScreen, StartButtonLeadsWhereTheTaskIsDone)
{
    enum class Lands { TaskList, Profile, OfferWalls, ProfitTab, Mall };
    static const struct {
        Value type;
        Lands lands;
        const char* asks;
        bool sharePicker;
    } cases[] = {
        { 1, Lands::Profile, "myDetailInfo", false },
        { 2, Lands::OfferWalls, nullptr, false },
        { 3, Lands::TaskList, nullptr, false },
        { 4, Lands::TaskList, "getConfig", true },
        { "5", Lands::TaskList, "getConfig", true },
        { 6, Lands::ProfitTab, nullptr, false },
        { 7.8, Lands::Mall, "getDuibaLoginUrl", false },
        { 0, Lands::TaskList, nullptr, false },
        { 8, Lands::TaskList, nullptr, false },
        { 1e12, Lands::TaskList, nullptr, false },
    };
    server.replyToAction("getDuibaLoginUrl", json(R"({"url":"http://mall.example/login"})"));
    server.replyToAction("getConfig", json(R"({"config":{"webServerUrl":"http://web.example","shareUrl":"invite"}})"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type.dump());
        auto screen = openTasks(jsonOf(missionReply({ task(1, "任务", { { "type", row.type } }) })));
        ASSERT_TRUE(screen);
        auto detail = openPopup(rows(*screen).front());
        ASSERT_TRUE(detail);
        server.clearRequests();
        ASSERT_TRUE(app->tap(detail->startButton()));
        app->advance(1s);

        EXPECT_FALSE(onWindow(MissionViewController::popupTag));
        EXPECT_FALSE(onWindow(MissionViewController::coverTag));
        const auto& stack = profitStack()->viewControllers();
        switch (row.lands) {
        case Lands::TaskList:
        case Lands::OfferWalls:
            // Going to the offer walls leaves the task list on the profit tab's stack.
            EXPECT_EQ(shell()->selectedIndex(), row.lands == Lands::OfferWalls ? 1u : 0u);
            ASSERT_EQ(stack.size(), 2u);
            EXPECT_EQ(stack.back(), screen);
            break;
        case Lands::Profile:
            ASSERT_EQ(stack.size(), 3u);
            EXPECT_TRUE(std::dynamic_pointer_cast<MyInfoDetailController>(stack.back()));
            break;
        case Lands::ProfitTab:
            EXPECT_EQ(stack.size(), 1u);
            EXPECT_EQ(app->topScreen(), profit());
            break;
        case Lands::Mall:
            ASSERT_EQ(stack.size(), 3u);
            EXPECT_TRUE(std::dynamic_pointer_cast<CreditWebViewController>(stack.back()));
            break;
        }
        // Only the place the task leads to asks the server for anything.
        if (row.asks) {
            EXPECT_EQ(sent(row.asks), 1u);
        } else if (row.lands == Lands::TaskList) {
            EXPECT_EQ(server.requestCount(), 0u);
        }
        EXPECT_EQ(static_cast<bool>(ShareService::shared().presentation()), row.sharePicker);
    }
}

// Coming back from the offer walls shows the task list as it was built.
TEST_F(MissionScreen, OfferWallTaskKeepsTheListForTheReturn)
{
    auto screen = openTasks(jsonOf(missionReply({ task(1, "去赚钱", { { "type", 2 } }), task(2, "限时") })));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app->tap(openPopup(rows(*screen).front())->startButton()));
    EXPECT_EQ(shell()->selectedIndex(), 1u);
    ASSERT_TRUE(app->tap(shell()->tabBar().buttons().at(0)));
    EXPECT_EQ(app->topScreen(), screen);
    EXPECT_EQ(rows(*screen).size(), 2u);
    EXPECT_EQ(sent("getMissionList"), 1u);
}

// A list that comes after the screen has gone finds nothing to build on; the screen is
// released with its debug line.
TEST_F(MissionScreen, LeavingBeforeTheListComes)
{
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    server.replyToAction("getMissionList", jsonOf(missionReply({ task(1, "迟到") })).heldUntilReleased());
    launch();
    ASSERT_TRUE(UIDriver::tap(profit()->middleView()->viewWithTag(MyMiddleView::taskTag)));
    std::weak_ptr<MissionViewController> screen = app->topScreenAs<MissionViewController>();
    ASSERT_TRUE(screen.lock());
    profitStack()->popViewControllerAnimated(false);
    app->runUntilIdle();
    EXPECT_FALSE(screen.lock());
    server.release(path("getMissionList"));
    app->advance(1s);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MissionViewController dealloc"), lines.end());
    EXPECT_FALSE(app->viewWithText("迟到"));
    Log::setSink(nullptr);
}
