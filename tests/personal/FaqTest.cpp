/*
 * Tests the FAQ screen, a table with one section per question. Each question sits in a header
 * holding a button, and tapping it switches its own section between no rows and one row with the
 * answer label, which is found by its tag. The Faq fixture opens the screen in SetUp. toggle first
 * scrolls so the header exists to be tapped, and openSections counts as open exactly the sections
 * that have a row. The layout test restarts the app for each screen size and measures headers and
 * rows against the text measurer.
 */
#include "tests/personal/PersonalTest.h"

#include "account/ProblemController.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Font.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <set>

using namespace platform;
using namespace personal_test;

namespace {

class Faq : public PersonalScreens {
protected:
    void SetUp() override
    {
        start();
        faq = app->open(std::make_shared<ProblemController>());
    }
    // Brings the question into sight and taps it.
    bool toggle(int section)
    {
        auto table = faq->tableView();
        // The offset is the header's top, clamped to the largest offset so the last headers can be
        // reached, and to 0 from below.
        double top = std::min(table->rectForHeaderInSection(section).y(), table->maximumContentOffset().y);
        table->setContentOffset({ 0, std::max(0.0, top) });
        // Laying out now makes the header views for the new offset exist before they are looked
        // up.
        table->layoutIfNeeded();
        auto header = table->headerViewForSection(section);
        return header && app->tap(findView<Button>(header));
    }
    std::string answerShown(int section)
    {
        auto cell = faq->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, section));
        // A closed section has no cell, and a cell may lack the tagged label; either way the
        // answer reads as "".
        auto label = cell ? std::dynamic_pointer_cast<Label>(cell->viewWithTag(ProblemController::answerLabelTag)) : nullptr;
        return label ? label->text() : std::string();
    }
    std::vector<int> openSections()
    {
        std::vector<int> open;
        for (int section = 0; section < faq->tableView()->numberOfSections(); ++section)
            if (faq->tableView()->numberOfRowsInSection(section) > 0)
                open.push_back(section);
        return open;
    }

    std::shared_ptr<ProblemController> faq;
};

}

TEST_F(Faq, EachQuestionOpensItsOwnAnswer)
{
    EXPECT_EQ(faq->title(), "常见问题");
    static const struct {
        const char* question;
        const char* answerSays;
    } pairs[] = {
        { "《Pelmora》是什么？", "锁屏软件" },
        { "《Pelmora》怎么用？", "日常使用习惯" },
        { " 礼金有什么用？", "兑换各种礼物" },
        { "《Pelmora》会消耗多少手机流量？", "WIFI环境下完成缓存" },
        { "《Pelmora》有恶意扣费插件吗？", "绝对不含任何恶意扣费插件" },
        { " 什么是好友邀请？1~3级好友如何区分？", "自动成为你的好友（也即1级好友）" },
        { " 我每天能获取多少礼金？", "并不限定用户每天获取的礼金数量" },
        { " 邀请了好友，能够获得什么？", "你都能够获得额外奖励" },
        { " 如果我填写了别人的邀请码，ta也会获得分成吗？会影响我的礼金收入吗？", "并不会影响你能获得的收入" },
    };
    ASSERT_EQ(faq->tableView()->numberOfSections(), 9);
    // All questions start closed.
    EXPECT_EQ(openSections(), std::vector<int> {});
    for (int section = 0; section < 9; ++section) {
        SCOPED_TRACE(section);
        const auto& pair = pairs[section];
        ASSERT_TRUE(toggle(section));
        auto header = faq->tableView()->headerViewForSection(section);
        EXPECT_TRUE(UIDriver::findViewWithText(header, pair.question));
        EXPECT_TRUE(Text::contains(answerShown(section), pair.answerSays)) << answerShown(section);
        // A second tap closes the section again, leaving none open.
        ASSERT_TRUE(toggle(section));
        EXPECT_EQ(openSections(), std::vector<int> {});
    }
}

TEST_F(Faq, QuestionsOpenAndCloseIndependently)
{
    static const struct {
        int tap;
        std::vector<int> open;
    } steps[] = {
        { 2, { 2 } },
        { 8, { 2, 8 } },
        { 0, { 0, 2, 8 } },
        { 2, { 0, 8 } },
        { 8, { 0 } },
        { 0, {} },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(toggle(step.tap));
        EXPECT_EQ(openSections(), step.open);
    }
}

// Each question stands in a header 15 points taller than its text above and below, and
// each answer in a row 10 points above its text and 6 below: with texts of one to four
// lines, nothing is cramped or cut, on a narrow and a wider screen.
TEST_F(Faq, QuestionsAndAnswersHaveRoomForTheirText)
{
    // start() replaces the app opened in SetUp, so the screen is opened again for each size.
    for (Size screen : { TestApp::screen568, TestApp::screen667 }) {
        SCOPED_TRACE(screen.width);
        start(screen);
        faq = app->open(std::make_shared<ProblemController>());
        auto table = faq->tableView();
        // The height the text needs at the label's width, as the text measurer sets it.
        auto needed = [](const Label& label) { return TextMeasurer::boundingSize(label.text(), label.font(), label.bounds().width()).height; };
        std::set<int> lineCounts;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            SCOPED_TRACE(section);
            ASSERT_TRUE(toggle(section));
            auto header = table->headerViewForSection(section);
            ASSERT_TRUE(header);
            auto question = findView<Label>(header);
            ASSERT_TRUE(question);
            Rect headerFrame = header->frame();
            EXPECT_EQ(headerFrame.height(), table->rectForHeaderInSection(section).height());
            EXPECT_EQ(question->frame(), (Rect { 10, 0, screen.width - 20, headerFrame.height() }));
            // Header height minus the text's needed height must be at least 30 and under 31: 15
            // points above and below, less than a point over.
            EXPECT_GE(headerFrame.height() - needed(*question), 30);
            EXPECT_LT(headerFrame.height() - needed(*question), 31);

            auto cell = table->cellForRowAtIndexPath(IndexPath::forRow(0, section));
            ASSERT_TRUE(cell);
            auto answer = std::dynamic_pointer_cast<Label>(cell->viewWithTag(ProblemController::answerLabelTag));
            ASSERT_TRUE(answer);
            double rowHeight = cell->frame().height();
            EXPECT_EQ(rowHeight, table->rectForRowAtIndexPath(IndexPath::forRow(0, section)).height());
            Rect answerFrame = answer->frame();
            EXPECT_EQ(answerFrame.x(), 20);
            EXPECT_EQ(answerFrame.y(), 10);
            EXPECT_EQ(answerFrame.width(), screen.width - 40);
            // The label must fit its text to within a point, and the row must end exactly 6 points
            // below it.
            EXPECT_GE(answerFrame.height(), needed(*answer)) << "the last line is cut";
            EXPECT_LT(answerFrame.height(), needed(*answer) + 1);
            EXPECT_EQ(rowHeight - answerFrame.maxY(), 6);
            // One line's height is measured from "Ag" with no width limit. The answer's height
            // divided by it, rounded, gives its line count.
            double oneLine = TextMeasurer::boundingSize("Ag", answer->font(), 0).height;
            lineCounts.insert(static_cast<int>(std::lround(needed(*answer) / oneLine)));
            ASSERT_TRUE(toggle(section));
        }
        // At least three different line counts show that the sizing was checked on texts of
        // several lengths.
        EXPECT_GE(lineCounts.size(), 3u) << "answers of several lengths";
    }
}
