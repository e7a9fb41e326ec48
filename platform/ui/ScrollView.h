#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace platform {

class PanGestureRecognizer;
class RefreshView;
class ScrollView;

// Told what a scroll view does. Every operation has an empty default, so a delegate
// answers only what it needs. Held weakly by the scroll view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset, whatever moved it.
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // The finger lifted; willDecelerate says whether the content still moves (a page
    // settling, or a bounce back inside the edges).
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    // The content stopped moving after a drag.
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    // An animated setContentOffset reached its end.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }
};

// A view that shows a movable part of a larger content. The content offset is the
// bounds' origin, so subviews are laid out in content coordinates and drawn shifted by
// the offset, clipped to the bounds.
//
// A drag moves the content with the finger. Past an edge the content follows at half
// the finger's distance when it bounces, and stops at the edge when it does not. When
// the finger lifts, a paging scroll view settles on a page (the next one in the swipe's
// direction when the swipe was quick, else the nearest), a scroll view past its edge
// springs back, and any other stops where it is: there is no momentum. Settling runs
// on the run loop's clock and ends with scrollViewDidEndDecelerating.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);

    Point contentOffset() const { return bounds().origin; }
    // Moves the content at once; any animation of the offset or settling stops.
    void setContentOffset(Point);
    // Animated: moves over scrollAnimationDuration on the run loop's clock, telling the
    // delegate of each step, and ends with scrollViewDidEndScrollingAnimation.
    void setContentOffset(Point, bool animated);
    // A turn of the mouse wheel, or a trackpad's swipe, by this much: the content moves
    // at once as far as its edges let it, and rests within the edges as they stand after
    // the move, which a content measured as it comes into view may have moved. False
    // when it cannot move that way (at its edge, or scrolling is off), so that the wheel
    // goes on to a scroll view further out.
    bool scrollByWheel(Point delta);
    const Size& contentSize() const { return m_contentSize; }
    void setContentSize(Size);
    const EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets&);

    // The offsets the content rests between (insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool on) { m_pagingEnabled = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    // Lets a content no larger than the view still be dragged (and bounce) that way.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVerticalIndicator = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontalIndicator = on; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_animation && m_animation->decelerating; }
    bool isScrollAnimating() const { return m_animation && !m_animation->decelerating; }

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }

    // The pull-to-refresh views attached to this scroll view (one of each at most).
    const std::shared_ptr<RefreshView>& refreshHeader() const { return m_refreshHeader; }
    const std::shared_ptr<RefreshView>& refreshFooter() const { return m_refreshFooter; }
    void setRefreshHeader(std::shared_ptr<RefreshView>);
    void setRefreshFooter(std::shared_ptr<RefreshView>);

    static constexpr double scrollAnimationDuration = 0.3;
    static constexpr double settleDuration = 0.3;
    // A swipe faster than this (points per second) turns a page even when the finger
    // lifted before the page's middle.
    static constexpr double pagingFlickVelocity = 300;

    // Touches that reach a scroll view stop here, as a finger on a list does not reach
    // the screen behind it.
    void touchesBegan(const Touches&, const Event&) override { }
    void touchesMoved(const Touches&, const Event&) override { }
    void touchesEnded(const Touches&, const Event&) override { }
    void touchesCancelled(const Touches&, const Event&) override { }

    std::string debugDescription() const override;

protected:
    // After each change of the offset, before the delegate hears of it (lists lay out
    // the rows that came into view here).
    virtual void contentOffsetDidChange() { }
    virtual void contentSizeDidChange() { }
    void layoutSubviews() override;

private:
    struct OffsetAnimation {
        Point from;
        Point to;
        double start { 0 };
        double duration { 0 };
        TimingFunction timing;
        bool decelerating { false };
    };
    void setup();
    void applyOffset(Point);
    void handlePan(PanGestureRecognizer&);
    void followFinger(PanGestureRecognizer&);
    void beginDrag();
    void endDrag(Point velocity);
    Point settleTarget(Point velocity) const;
    Point clampedOffset(Point) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void startAnimation(Point to, double duration, const TimingFunction&, bool decelerating);
    void stepAnimation();
    void finishAnimation();
    void stopAnimation();

    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_scrollEnabled { true };
    bool m_pagingEnabled { false };
    bool m_bounces { true };
    bool m_alwaysBounceVertical { false };
    bool m_alwaysBounceHorizontal { false };
    bool m_showsVerticalIndicator { true };
    bool m_showsHorizontalIndicator { true };
    bool m_dragging { false };
    Point m_dragStartOffset;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::optional<OffsetAnimation> m_animation;
    // The animation's frames and its end; they stop with the view.
    Timer m_animationFrames;
    Timer m_animationEnd;
    std::shared_ptr<RefreshView> m_refreshHeader;
    std::shared_ptr<RefreshView> m_refreshFooter;
};

}
