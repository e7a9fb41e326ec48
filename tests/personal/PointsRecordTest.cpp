/*
 * Tests the points-record list and its paging. The fixture replaces the server's handler for the
 * record action with a queue of scripted replies for each page index. The queues sit in a
 * mutex-guarded object because a server thread calls the handler. Pull helpers drag the table at
 * either end to ask for the next page or to refresh. The cases check row formatting, the empty
 * notice, retrying a failed page, passing over an empty one, restarting at page 0 on each visit,
 * and dropping a page that returns after a refresh.
 */
#include "tests/personal/PersonalTest.h"

#include "account/MoneyCell.h"
#include "account/MoneyRecordController.h"
#include "platform/ui/RefreshView.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

using namespace platform;
using namespace personal_test;

namespace {

// Builds a successful page with rows titled name-0, name-1 and so on, each worth 1.5 and stamped
// with one fixed time; page("none", 0) is the empty list.
ScriptedReply page(const std::string& name, int rows)
{
    Value list = Value::array();
    for (int row = 0; row < rows; ++row)
        list.push_back({ { "title", name + "-" + std::to_string(row) }, { "lijin", 1.5 }, { "time", "2015-08-12 09:30:15" } });
    return json({ { "result", 10000 }, { "list", list } });
}

class PointsRecord : public PersonalScreens {
protected:
    // The answers for each page index, in turn; the last one repeats.
    void script(int index, std::vector<ScriptedReply> replies)
    {
        std::lock_guard lock(m_pages->mutex);
        // Replaces any earlier script for this index; the handler reads the map on each request,
        // so scripting after start() still works.
        m_pages->byIndex[index] = std::deque<ScriptedReply>(replies.begin(), replies.end());
    }
    // Hides the base start() so the handler is installed after the app is rebuilt and pointed at
    // this server.
    void start(Size screenSize = TestApp::screen568)
    {
        PersonalScreens::start(screenSize);
        // The lambda captures the shared pointer, not this, so the queues stay alive for the
        // server thread after the fixture is gone.
        server.handle(LoopbackServer::actionPath("getMyLijinRecordByIndex"), [pages = m_pages](const RecordedRequest& request) {
            std::lock_guard lock(pages->mutex);
            // For an index with no script, operator[] creates an empty queue and the handler
            // answers with an empty page.
            auto& replies = pages->byIndex[std::stoi(request.form()["index"])];
            if (replies.empty())
                return page("none", 0);
            auto reply = replies.front();
            // The last reply is never popped, so it repeats: script(1, {failure, page}) gives the
            // failure once and then the page on every later ask.
            if (replies.size() > 1)
                replies.pop_front();
            return reply;
        });
    }
    // Page indexes in the order they were requested, parsed from the same form field the handler
    // reads.
    std::vector<int> indexesAsked() const
    {
        std::vector<int> asked;
        for (const auto& request : server.requestsToAction("getMyLijinRecordByIndex"))
            asked.push_back(std::stoi(request.form()["index"]));
        return asked;
    }
    std::vector<std::string> rowTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& record : screen->dataArray())
            titles.push_back(Values::description(record->title()));
        return titles;
    }
    // A finger drawn up from near the bottom of the list, at its end.
    void pullUp()
    {
        auto table = screen->tableView();
        // Scrolls to the end first; taking the max with 0 keeps a list shorter than the table,
        // whose maximum offset may be below 0, at the top.
        table->setContentOffset({ 0, std::max(0.0, table->maximumContentOffset().y) });
        // Starts 20 points above the table's bottom and drags 200 points up in two moves.
        Point from { 160, table->frame().maxY() - 20 };
        UIDriver::touchDown(from);
        UIDriver::touchMove({ from.x, from.y - 100 });
        UIDriver::touchMove({ from.x, from.y - 200 });
        UIDriver::touchUp({ from.x, from.y - 200 });
    }
    // A finger drawn down from the top of the list, at its start.
    void pullDown()
    {
        // Starts from the minimum offset so the drag begins with the list at its top edge.
        screen->tableView()->setContentOffset(screen->tableView()->minimumContentOffset());
        Point from { 160, screen->tableView()->frame().y() + 20 };
        UIDriver::touchDown(from);
        UIDriver::touchMove({ from.x, from.y + 100 });
        UIDriver::touchMove({ from.x, from.y + 200 });
        UIDriver::touchUp({ from.x, from.y + 200 });
    }

    std::shared_ptr<MoneyRecordController> screen;

private:
    // Shared with the server's handler, which a server thread may still run while the
    // fixture goes: the server outlives this.
    struct Pages {
        std::mutex mutex;
        std::map<int, std::deque<ScriptedReply>> byIndex;
    };
    std::shared_ptr<Pages> m_pages { std::make_shared<Pages>() };
};

}

TEST_F(PointsRecord, RowsShowTitleAmountAndShortTime)
{
    start();
    script(0, { json({ { "list", { { { "title", "签到" }, { "lijin", 3.5 }, { "time", "2015-08-12 09:30:15" } }, { { "title", nullptr }, { "lijin", "12" }, { "time", "2015-08" } }, { { "title", 7 } } } } }) });
    screen = app->open(std::make_shared<MoneyRecordController>());
    EXPECT_EQ(screen->title(), "礼金记录");
    for (const char* caption : { "任务", "收入金额", "领取时间" })
        EXPECT_TRUE(app->viewWithText(caption)) << caption;
    static const std::vector<std::string> rows[] = {
        { "签到", "3.50元", "08-12 09:30" },
        { "", "12.00元", "08" },
        { "7", "0.00元", "" },
    };
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    // The expected rows show the formatting. Amounts get two decimals and 元, so the text 12
    // becomes 12.00元 and a missing amount 0.00元. A full time keeps month-day and hour:minute,
    // 08-12 09:30, while 2015-08 yields only 08. A null title shows empty.
    for (int index = 0; index < 3; ++index) {
        auto cell = std::dynamic_pointer_cast<MoneyCell>(screen->tableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ((std::vector<std::string> { cell->taskLabel()->text(), cell->numLabel()->text(), cell->timeLabel()->text() }), rows[index]);
        // Every record row is 45 points high.
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(IndexPath::forRow(index, 0)).height(), 45);
    }
    app->advance(200ms);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(app->toastText(), std::nullopt);
}

TEST_F(PointsRecord, AnEmptyFirstPageSaysSo)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "no records", page("none", 0) },
        { "failed request", failure() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        script(0, { c.reply });
        screen = app->open(std::make_shared<MoneyRecordController>());
        app->advance(200ms); // the overlay fades at once
        EXPECT_FALSE(app->overlayShown());
        EXPECT_EQ(app->toastText(), "暂无礼金记录");
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
        // The header stops refreshing even when the first load fails.
        EXPECT_FALSE(screen->tableView()->refreshHeader()->isRefreshing());
    }
}

// Pages by index: a failed page is asked for again, an empty one is passed over, and
// every visit starts again at page 0.
TEST_F(PointsRecord, PagingSequence)
{
    start();
    script(0, { page("p0", 10) });
    // Page 1 fails once, then succeeds on the retry.
    script(1, { failure(), page("p1", 10) });
    script(2, { page("p2", 0) });
    script(3, { page("p3", 2) });
    screen = app->open(std::make_shared<MoneyRecordController>());
    EXPECT_EQ(rowTitles().size(), 10u);

    static const struct {
        const char* name;
        std::size_t rows;
        std::optional<std::string> overlay;
        std::optional<std::string> toast;
    } pulls[] = {
        { "page 1 fails", 10, "当前网络不给力呦!", "没有更多的记录了" },
        { "page 1 again", 20, std::nullopt, std::nullopt },
        { "page 2 is empty", 20, std::nullopt, "没有更多的记录了" },
        { "page 3", 22, std::nullopt, std::nullopt },
    };
    // Each pull asks for the next page. A failure shows the overlay and the no-more toast and
    // keeps the index, so the next pull asks for 1 again. The empty page 2 shows the toast but
    // still moves on, so page 3 follows.
    for (const auto& pull : pulls) {
        SCOPED_TRACE(pull.name);
        pullUp();
        app->runUntilIdle();
        EXPECT_EQ(rowTitles().size(), pull.rows);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(pull.rows));
        EXPECT_EQ(app->overlayText(), pull.overlay);
        EXPECT_EQ(app->toastText(), pull.toast);
        EXPECT_FALSE(screen->tableView()->refreshFooter()->isRefreshing());
        // Two seconds clears the toast and the overlay, so each pull's checks see only their own.
        app->advance(2s);
    }
    // Row 10 is the first from page 1's retry and row 20 the first from page 3; page 2 added none.
    EXPECT_EQ(rowTitles()[10], "p1-0");
    EXPECT_EQ(rowTitles()[20], "p3-0");
    EXPECT_EQ(indexesAsked(), (std::vector<int> { 0, 1, 1, 2, 3 }));

    // The next visit shows page 0 alone.
    app->navigationController()->popViewControllerAnimated(false);
    screen = app->open(std::make_shared<MoneyRecordController>());
    EXPECT_EQ(rowTitles().size(), 10u);
    // The new visit asks for page 0 alone, which answers with its repeated last reply.
    EXPECT_EQ(indexesAsked(), (std::vector<int> { 0, 1, 1, 2, 3, 0 }));
}

// A page asked for before the list started again from page 0 does not land after it.
TEST_F(PointsRecord, ANextPageOvertakenByARefreshIsDropped)
{
    start();
    // Page 0 answers first on open and fresh on the refresh; page 1's first answer is held until
    // released.
    script(0, { page("first", 3), page("fresh", 3) });
    script(1, { page("stale", 5).heldUntilReleased("stale"), page("next", 5) });
    screen = app->open(std::make_shared<MoneyRecordController>());
    ASSERT_EQ(rowTitles().size(), 3u);

    pullUp();   // asks for page 1; the answer is held
    pullDown(); // asks for page 0 again, which comes first
    app->runUntilIdle();
    EXPECT_EQ(rowTitles(), (std::vector<std::string> { "fresh-0", "fresh-1", "fresh-2" }));
    // The stale page arrives after the refresh and must not append its five rows.
    server.release("stale");
    app->runUntilIdle();
    EXPECT_EQ(rowTitles(), (std::vector<std::string> { "fresh-0", "fresh-1", "fresh-2" }));
    // Neither indicator keeps spinning once the held answer is dropped.
    EXPECT_FALSE(screen->tableView()->refreshFooter()->isRefreshing());
    EXPECT_FALSE(screen->tableView()->refreshHeader()->isRefreshing());
    app->advance(2s);

    pullUp();
    app->runUntilIdle();
    // The next pull asks for page 1 again and gets next, appended after the three fresh rows: 3 +
    // 5 = 8.
    EXPECT_EQ(rowTitles().size(), 8u);
    EXPECT_EQ(rowTitles()[3], "next-0");
    // The slow page and the refresh are in flight together: either may reach the server first.
    auto asked = indexesAsked();
    ASSERT_EQ(asked.size(), 4u);
    // Only the middle two are sorted, since their arrival order varies; the first ask is the
    // open's page 0 and the last is the final pull's page 1.
    std::sort(asked.begin() + 1, asked.end() - 1);
    EXPECT_EQ(asked, (std::vector<int> { 0, 0, 1, 1 }));
}
