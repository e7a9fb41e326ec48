/*
 * Drives a ScrollView with UIDriver touches and the test clock's advance, then checks its offset,
 * what gets painted and the calls it makes to a ScrollRecorder delegate. makeScrollView installs
 * whichever recorder the fixture holds at that moment, so loops over cases put in a fresh recorder
 * before building each view. The cases cover paging swipes that settle after 300 ms, animated
 * offsets and their cancellation, clipping of content at the offset, bouncing past the top edge,
 * and drags with bouncing turned off.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/Label.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIDriver.h"

#include <algorithm>

using namespace platform;
using namespace std::chrono_literals;

namespace {

class ScrollRecorder : public ScrollViewDelegate {
public:
    int scrolls { 0 };
    int dragsBegun { 0 };
    std::vector<bool> dragEnds; // willDecelerate of each
    int decelerationEnds { 0 };
    int animationEnds { 0 };
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++dragsBegun; }
    // Keeps the willDecelerate flag of each drag's end in order, so a test can tell a drag that
    // coasts from one that stops dead.
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override { dragEnds.push_back(willDecelerate); }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++decelerationEnds; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++animationEnds; }
};

class ScrollViewTest : public UITest {
protected:
    // A scroll view at (0, 100), 320 by 200, in the window.
    std::shared_ptr<ScrollView> makeScrollView(Size content)
    {
        auto scroll = std::make_shared<ScrollView>(Rect { 0, 100, 320, 200 });
        scroll->setContentSize(content);
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
        return scroll;
    }
    // makeScrollView passes this pointer to setDelegate, so replacing it only affects views made
    // afterwards.
    std::shared_ptr<ScrollRecorder> recorder = std::make_shared<ScrollRecorder>();
};

}

TEST_F(ScrollViewTest, PagingSwipeSettlesOnAPageAndThenEndsDecelerating)
{
    struct Case {
        const char* what;
        double startPage;
        double fingerTravel; // to the left; negative moves right
        bool quick;
        double expectedPage;
    } cases[] = {
        { "past the middle", 0, 200, false, 1 },
        { "short of the middle", 0, 100, false, 0 },
        { "short but quick", 0, 60, true, 1 },
        { "quick to the right", 1, -60, true, 0 },
        { "quick from the second page", 1, 300, true, 2 },
        { "not past the last page", 2, 200, false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder = std::make_shared<ScrollRecorder>();
        auto scroll = makeScrollView({ 960, 200 });
        scroll->setPagingEnabled(true);
        scroll->setContentOffset({ c.startPage * 320, 0 });
        // The finger starts near the edge it moves away from, 310 for a leftward swipe and 10 for
        // a rightward one, so that travels of up to 300 points stay inside the 320-wide view.
        double startX = c.fingerTravel > 0 ? 310 : 10;
        UIDriver::touchDown({ startX, 200 });
        UIDriver::touchMove({ startX - c.fingerTravel / 2, 200 });
        // The time between the middle move and the lift makes the swipe fast or slow. "short but
        // quick" moves only 60 points, well short of half a page (160), yet lands on page 1
        // because it is fast.
        if (c.quick)
            advance(10ms);
        else
            advance(1s);
        UIDriver::touchUp({ startX - c.fingerTravel, 200 });

        ASSERT_EQ(recorder->dragsBegun, 1);
        // Settling takes exactly 300 ms: there is no deceleration end at 299 ms, and at 300 ms the
        // offset rests on a page.
        advance(299ms);
        EXPECT_EQ(recorder->decelerationEnds, 0);
        advance(1ms);
        EXPECT_EQ(scroll->contentOffset(), (Point { c.expectedPage * 320, 0 }));
        // A deceleration end is expected only when the one drag ended with willDecelerate true.
        // "not past the last page" starts at offset 640, which is already the maximum (960 - 320).
        bool moved = recorder->dragEnds == std::vector<bool> { true };
        EXPECT_EQ(recorder->decelerationEnds, moved ? 1 : 0);
        EXPECT_FALSE(scroll->isDecelerating());
        scroll->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesOnTheClockAndReportsItsEnd)
{
    auto scroll = makeScrollView({ 320, 1000 });
    // With animated true the offset is still 0 on return, lies between the ends at 150 ms and
    // reaches 300 at 300 ms, calling didScroll on many frames along the way.
    scroll->setContentOffset({ 0, 300 }, true);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    advance(150ms);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_LT(scroll->contentOffset().y, 300);
    advance(150ms);
    EXPECT_EQ(scroll->contentOffset().y, 300);
    EXPECT_EQ(recorder->animationEnds, 1);
    EXPECT_GT(recorder->scrolls, 5);

    // A jump in the middle of a move stops it without an end call.
    scroll->setContentOffset({ 0, 0 }, true);
    advance(100ms);
    // A plain set during the animation cancels it. The later advance shows that the offset stays
    // at 50 and no second animation end is reported.
    scroll->setContentOffset({ 0, 50 });
    advance(1s);
    EXPECT_EQ(scroll->contentOffset().y, 50);
    EXPECT_EQ(recorder->animationEnds, 1);
}

TEST_F(ScrollViewTest, ContentIsDrawnAtTheOffsetAndClipped)
{
    auto scroll = makeScrollView({ 320, 600 });
    auto label = std::make_shared<Label>(Rect { 10, 250, 200, 20 });
    label->setText("底部");
    scroll->addSubview(label);

    EXPECT_EQ(std::ranges::count(UIDriver::textsOnScreen(*window), std::string("底部")), 0);
    scroll->setContentOffset({ 0, 100 });
    RecordingPainter painter;
    painter.record(*window);
    auto entry = std::find_if(painter.entries().begin(), painter.entries().end(), [](const PaintEntry& e) { return e.text == "底部"; });
    ASSERT_NE(entry, painter.entries().end());
    EXPECT_TRUE(entry->isVisible());
    // The label sits at 250 in 600-point content; the view is 200 high, so at offset 0 the label
    // is out of sight. At offset 100 it is painted at window y 100 (the view's top) + 250 - 100 =
    // 250.
    EXPECT_EQ(entry->rect.y(), 100 + 250 - 100);
}

TEST_F(ScrollViewTest, OnlyAContentTallerThanTheViewBouncesAndItSpringsBack)
{
    for (double extra : { 0.0, 1.0 }) {
        SCOPED_TRACE(extra);
        recorder = std::make_shared<ScrollRecorder>();
        auto scroll = makeScrollView({ 320, 200 + extra });
        // The finger moves from 120 to 220, which is 100 points down while the view is already at
        // the top.
        UIDriver::touchDown({ 100, 120 });
        UIDriver::touchMove({ 100, 180 });
        UIDriver::touchMove({ 100, 220 });
        if (extra == 0) {
            EXPECT_EQ(scroll->contentOffset().y, 0);
            EXPECT_EQ(recorder->dragsBegun, 0);
        } else {
            // Pulled 100 points past the top edge: the content follows by half.
            EXPECT_EQ(scroll->contentOffset().y, -50);
        }
        UIDriver::touchUp({ 100, 220 });
        advance(300ms);
        EXPECT_EQ(scroll->contentOffset().y, 0);
        // Content exactly as tall as the view (extra 0) never starts a drag, so nothing
        // decelerates. One extra point lets the pull happen and spring back within 300 ms.
        EXPECT_EQ(recorder->decelerationEnds, extra == 0 ? 0 : 1);
        scroll->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, WithoutBouncingADragStopsAtTheEdges)
{
    auto scroll = makeScrollView({ 320, 400 });
    scroll->setBounces(false);
    UIDriver::swipe({ 100, 120 }, { 100, 280 });
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // The upward swipe of 270 points is clamped at the maximum offset, 400 - 200 = 200. The
    // earlier downward swipe at the top stayed at 0.
    UIDriver::swipe({ 100, 290 }, { 100, 20 });
    EXPECT_EQ(scroll->contentOffset().y, 200);
    // Neither drag can coast past an edge without bouncing, so both drag ends report false.
    EXPECT_EQ(recorder->dragEnds, (std::vector<bool> { false, false }));
}
