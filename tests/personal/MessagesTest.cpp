/*
 * Drives the system-message list and its detail screen against scripted server answers. The list
 * fetches on open and fills one row per message in the server's order. Tapping a row pushes a
 * detail screen whose scroll view holds three labels. The cases also cover empty, missing and
 * failed lists, and a notice that comes half a second after the answer even when the list is gone.
 * They also check that the detail's scroll height follows the length of its text.
 */
#include "tests/personal/PersonalTest.h"

#include "account/MessageListCell.h"
#include "account/SystemDetailController.h"
#include "account/SystemMessageController.h"

using namespace platform;
using namespace personal_test;

namespace {

// Builds a message with every field the cells read; aid is fixed at 1 because no case here looks
// at it.
Value message(const std::string& title, const std::string& time, const std::string& content)
{
    return { { "aid", 1 }, { "title", title }, { "time", time }, { "content", content } };
}

}

TEST_F(PersonalScreens, MessagesShowInTheServersOrderAndOpenWhole)
{
    start();
    // The order given here must be the order of the rows; no sorting by time takes place.
    server.replyToAction("getUserMessages", json({ { "systemMsgList", { message("第一条", "2015-11-23 10:20:30", "内容一"), message("第二条", "2015-11-24 08:00:00", "内容二"), { { "title", "第三条" } } } } }));
    auto list = app->open(std::make_shared<SystemMessageController>());
    EXPECT_EQ(list->title(), "系统消息");
    // ASSERT rather than EXPECT, so the loop below never asks for a row that does not exist.
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    static const std::vector<std::string> rows[] = {
        { "第一条", "2015-11-23 10:20:30", "内容一" },
        { "第二条", "2015-11-24 08:00:00", "内容二" },
        { "第三条", "", "" }, // what a message lacks shows empty
    };
    for (int index = 0; index < 3; ++index) {
        auto cell = std::dynamic_pointer_cast<MessageListCell>(list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ((std::vector<std::string> { cell->titleLabel()->text(), cell->timeLabel()->text(), cell->detailLabel()->text() }), rows[index]);
        // Every row is 100 points high, whatever the length of its content.
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(IndexPath::forRow(index, 0)).height(), 100);
    }

    // Row 1 is tapped so the detail must show the second message, not the first.
    ASSERT_TRUE(app->tap(list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0))));
    auto detail = app->topScreenAs<SystemDetailController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "消息详情");
    EXPECT_EQ(labelTexts(detail->scrollView()), rows[1]);
    app->advance(1s);
    // A list that has rows shows no toast, because the empty-list notice belongs only to an empty
    // answer.
    EXPECT_EQ(app->toastText(), std::nullopt);
}

TEST_F(PersonalScreens, AnEmptyListSaysSoHalfASecondAfterTheAnswer)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
        bool leave; // goes back before the notice is due
        std::optional<std::string> overlay;
    } cases[] = {
        { "empty list", json({ { "systemMsgList", Value::array() } }), false, std::nullopt },
        { "no list", json(Value::object()), false, std::nullopt },
        { "failed request", failure(), false, "当前网络不给力呦!" },
        { "left at once", json({ { "systemMsgList", Value::array() } }), true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server.replyToAction("getUserMessages", c.reply);
        // Held weakly so the leave case can check that the list itself is freed while its notice
        // still comes due.
        std::weak_ptr<SystemMessageController> list = app->open(std::make_shared<SystemMessageController>());
        EXPECT_EQ(list.lock()->tableView()->numberOfRowsInSection(0), 0);
        // Only the failed request shows the network overlay; an empty or absent list shows none.
        EXPECT_EQ(app->overlayText(), c.overlay);
        if (c.leave) {
            app->navigationController()->popViewControllerAnimated(false);
            app->runUntilIdle();
            EXPECT_TRUE(list.expired());
        }
        // The toast is due exactly 500 ms after the answer: nothing at 499 ms and the toast at 500
        // ms. In the leave case it still appears, so the timer does not need the list to be alive.
        app->advance(499ms);
        EXPECT_EQ(app->toastText(), std::nullopt);
        app->advance(1ms);
        EXPECT_EQ(app->toastText(), "暂无消息");
    }
}

TEST_F(PersonalScreens, MessageDetailScrollsExactlyToTheEndOfItsText)
{
    // Sixty repeats of one sentence overflow every screen height used in the cases.
    std::string longText;
    for (int line = 0; line < 60; ++line)
        longText += "这是一条很长的系统消息，用来占满屏幕。";
    static const struct {
        const char* name;
        Size screen;
        bool longContent;
    } cases[] = {
        { "short, 568", TestApp::screen568, false },
        { "short, 480", TestApp::screen480, false },
        { "long, 568", TestApp::screen568, true },
        { "long, 667", TestApp::screen667, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.screen);
        auto model = std::make_shared<SystemDetailModel>();
        model->initWithDictionary(message("标题", "2015-11-23 10:20:30", c.longContent ? longText : "短内容"));
        auto detail = std::make_shared<SystemDetailController>();
        detail->setModel(model);
        app->open(detail);

        auto scroll = detail->scrollView();
        // The scroll view starts under the 64-point bar: on a 568 screen that leaves 568 - 64 =
        // 504 points visible.
        double visible = c.screen.height - 64;
        EXPECT_EQ(scroll->frame(), (Rect { 0, 64, c.screen.width, visible }));
        auto labels = findViews<Label>(scroll);
        ASSERT_EQ(labels.size(), 3u);
        // The third label is the content, so its bottom edge is where the text ends.
        double textBottom = labels[2]->frame().maxY();
        EXPECT_EQ(scroll->contentSize().width, c.screen.width);
        if (c.longContent) {
            EXPECT_GT(textBottom, visible);
            // Long text: the content ends exactly at the text's bottom, with no margin added.
            EXPECT_EQ(scroll->contentSize().height, textBottom);
        } else {
            // Short messages still bounce by a point.
            EXPECT_LE(textBottom, visible);
            EXPECT_EQ(scroll->contentSize().height, visible + 1);
        }
    }
}
