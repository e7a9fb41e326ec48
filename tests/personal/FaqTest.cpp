#include "tests/personal/PersonalTest.h"

#include "account/ProblemController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"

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
        double top = std::min(table->rectForHeaderInSection(section).y(), table->maximumContentOffset().y);
        table->setContentOffset({ 0, std::max(0.0, top) });
        table->layoutIfNeeded();
        auto header = table->headerViewForSection(section);
        return header && app->tap(findView<Button>(header));
    }
    std::string answerShown(int section)
    {
        auto cell = faq->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, section));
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
    EXPECT_EQ(openSections(), std::vector<int> {});
    for (int section = 0; section < 9; ++section) {
        SCOPED_TRACE(section);
        const auto& pair = pairs[section];
        ASSERT_TRUE(toggle(section));
        auto header = faq->tableView()->headerViewForSection(section);
        EXPECT_TRUE(UIDriver::findViewWithText(header, pair.question));
        EXPECT_TRUE(Text::contains(answerShown(section), pair.answerSays)) << answerShown(section);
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
