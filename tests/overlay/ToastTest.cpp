/*
 * Checks the Toast singleton's text bubble, its timed bubble, the full-window loading view and the
 * decimal-to-binary helper, using the OverlayTest window and its manual clock. Bubbles are found
 * by tag among the window's direct subviews. The clock is moved to one microsecond before each
 * deadline and then to the deadline itself, which fixes each removal to the exact microsecond.
 */
#include "tests/overlay/OverlayTest.h"

#include "platform/ui/UIDriver.h"

using namespace platform;

namespace {

// Looks only at the window's direct subviews and returns the first one with the toast tag, or
// null.
std::shared_ptr<View> bubbleIn(Window& window)
{
    for (const auto& view : window.subviews())
        if (view->tag() == Toast::toastTag)
            return view;
    return nullptr;
}

}

TEST_F(OverlayTest, BubbleShowsBelowTheMiddleForOnePointSixSeconds)
{
    for (const char* text : { "复制成功", "暂无礼金记录", "A", "注册失败,短信验证码错误" }) {
        SCOPED_TRACE(text);
        Toast::shareInstance()->showToast(text);
        auto bubble = bubbleIn(*window);
        ASSERT_TRUE(bubble);
        EXPECT_EQ(UIDriver::findViewWithText(window, text), bubble);
        // Short texts always get the full width.
        EXPECT_DOUBLE_EQ(bubble->bounds().width(), 280);
        Size text1 = TextMeasurer::boundingSize(text, Font::systemFont(17), 0);
        // The height is the text measured with no width limit (width 0), plus 20.
        EXPECT_DOUBLE_EQ(bubble->bounds().height(), text1.height + 20);
        // This is the middle of the 320x568 screen, (160, 284), moved 150 down.
        EXPECT_EQ(bubble->center(), Point({ 160, 284 + 150 }));
        advance(1600ms - 1us);
        EXPECT_TRUE(bubbleIn(*window));
        // Each bubble is gone before the loop shows the next one.
        advance(1us);
        EXPECT_FALSE(bubbleIn(*window));
    }
}

TEST_F(OverlayTest, LaterBubbleGoesWhenTheEarlierOnesTimeRunsOut)
{
    auto toast = Toast::shareInstance();
    toast->showToast("第一条");
    advance(1s);
    toast->showToast("第二条");
    // The second bubble replaces the first on screen.
    EXPECT_EQ(UIDriver::textsOnScreen(*window), std::vector<std::string> { "第二条" });
    advance(600ms - 1us);
    EXPECT_TRUE(bubbleIn(*window));
    // It disappears at 1.6s, counted from the first show, not 1.6s after its own show.
    advance(1us);
    EXPECT_FALSE(bubbleIn(*window));
    // Its own removal later finds nothing on screen.
    advance(1s);
    EXPECT_FALSE(bubbleIn(*window));
    toast->hideToast();
}

TEST_F(OverlayTest, LongBubbleTextGrowsTallerNotWider)
{
    const std::string text = "为了保障您账号内礼金的安全,每台手机只允许绑定一个账号进行登陆,请联系客服";
    Toast::shareInstance()->showToast(text);
    auto bubble = bubbleIn(*window);
    ASSERT_TRUE(bubble);
    // The height of a single character gives one line; the check with a tolerance of 1 shows the
    // bubble is taller than two lines plus padding.
    double oneLine = TextMeasurer::boundingSize("好", Font::systemFont(17), 0).height;
    EXPECT_DOUBLE_EQ(bubble->bounds().width(), 280);
    EXPECT_GT(bubble->bounds().height(), 2 * oneLine + 20 - 1);
    // The text wraps at 280, the bubble's full width, with no inset.
    EXPECT_DOUBLE_EQ(bubble->bounds().height(), TextMeasurer::boundingSize(text, Font::systemFont(17), 280).height + 20);
}

TEST_F(OverlayTest, TimedBubbleHasItsOwnHeightAndTime)
{
    Toast::shareInstance()->showToastLin("提示", 3);
    auto bubble = bubbleIn(*window);
    ASSERT_TRUE(bubble);
    // The timed form has a fixed size of 280x37 and stays for the number of seconds it is given.
    EXPECT_EQ(bubble->bounds().size, Size({ 280, 37 }));
    advance(3s - 1us);
    EXPECT_TRUE(bubbleIn(*window));
    advance(1us);
    EXPECT_FALSE(bubbleIn(*window));
}

TEST_F(OverlayTest, LoadingViewTakesEveryTouchUntilHidden)
{
    int taps = 0;
    auto button = cornerButton(&taps);
    auto toast = Toast::shareInstance();
    toast->showLoadingView("加载中");
    auto loading = window->viewWithTag(Toast::loadingViewTag);
    ASSERT_TRUE(loading);
    // The loading view covers the whole window, so every tap below lands on it.
    EXPECT_EQ(loading->frame(), window->bounds());
    EXPECT_TRUE(UIDriver::findViewWithText(window, "加载中"));
    for (Point p : { UIDriver::centerInWindow(*button), Point { 160, 284 }, Point { 310, 560 } })
        UIDriver::tapPoint(p);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(UIDriver::tap(button));
    advance(30s);
    // It has no timeout and is still there after 30s.
    EXPECT_TRUE(window->viewWithTag(Toast::loadingViewTag));

    // A second loading view replaces the first; one hide clears it.
    toast->showLoadingView("请稍候");
    EXPECT_EQ(loading->superview(), nullptr);
    toast->hideLoadingVeiw();
    EXPECT_FALSE(window->viewWithTag(Toast::loadingViewTag));
    EXPECT_TRUE(UIDriver::tap(button));
    EXPECT_EQ(taps, 1);
    // A second hide with nothing shown.
    toast->hideLoadingVeiw();
}

TEST_F(OverlayTest, BinaryDigitsOfADecimalText)
{
    struct Case {
        const char* text;
        const char* binary;
    } cases[] = {
        { "0", "0" },
        { "1", "1" },
        { "5", "101" },
        { "1024", "10000000000" },
        { " 12元", "1100" },
        { "abc", "0" },
        { "-5", "-101" },
        { "2147483647", "1111111111111111111111111111111" },
        { "99999999999", "1111111111111111111111111111111" },
        { "-2147483648", "-10000000000000000000000000000000" },
    };
    // Leading spaces are skipped and reading stops at the first non-digit; text with no number
    // gives "0", and a minus sign is kept. "99999999999" gives the same 31 ones as 2147483647.
    for (const auto& c : cases)
        EXPECT_EQ(Toast::toBinarySystemWithDecimalSystem(c.text), c.binary) << c.text;
}
