/*
 * Moves a clipped content under a finger, a wheel or an animation, and settles it after a drag.
 * Pan events reach handlePan, which runs beginDrag, followFinger and endDrag in that order; every
 * move of the offset, whatever its source, passes through applyOffset, which shifts the bounds
 * origin and then tells the subclass, the refresh views (only while dragging) and the delegate.
 * Settling and animated offsets share one OffsetAnimation, stepped by a repeating frame timer and
 * closed by a separate end timer; stopAnimation cancels both and clears the animation. The refresh
 * header and footer are re-placed whenever the insets, the layout or, for the footer, the content
 * size change.
 */
#include "platform/ui/ScrollView.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/RefreshView.h"

#include <cmath>

namespace platform {

namespace {

// Both an animation's start and each of its steps read this clock, so the elapsed fraction stays
// consistent.
double nowSeconds()
{
    return std::chrono::duration<double>(RunLoop::main().now()).count();
}

// Where a finger past the edge leaves the content: half its distance when bouncing,
// the edge itself when not.
double rubberBand(double proposed, double low, double high, bool bounces)
{
    // With low 0, a proposed -40 gives -20 when bouncing and 0 when not; the far edge works the
    // same way.
    if (proposed < low)
        return bounces ? low + (proposed - low) / 2 : low;
    if (proposed > high)
        return bounces ? high + (proposed - high) / 2 : high;
    return proposed;
}

}

ScrollView::ScrollView()
{
    setup();
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
{
    setup();
}

// Shared by both constructors.
void ScrollView::setup()
{
    // Content laid out beyond the bounds would otherwise show outside the view.
    setClipsToBounds(true);
    // The recogniser belongs to this view, so it may call back through a plain pointer.
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& recognizer) {
        handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    // A view with nothing to scroll leaves the finger to whatever lies behind it.
    m_pan->setShouldBegin([this](GestureRecognizer&) {
        // The alwaysBounce flags count here, so a content that fits can still be dragged on those
        // axes.
        return m_scrollEnabled && (canScrollHorizontally() || canScrollVertically());
    });
    addGestureRecognizer(m_pan);
}

void ScrollView::setContentOffset(Point offset)
{
    // Stopping first keeps a running animation's next frame from pulling the offset back.
    stopAnimation();
    applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // Marked as not decelerating, so the end reports scrollViewDidEndScrollingAnimation; when the
    // offset is already there, no animation starts and no end is reported.
    startAnimation(offset, scrollAnimationDuration, TimingFunction::easeInEaseOut(), false);
}

bool ScrollView::scrollByWheel(Point delta)
{
    if (!m_scrollEnabled)
        return false;
    Point from = contentOffset();
    // With y at 100, a maximum of 150 and a delta of 80, the target 180 clamps to 150.
    Point to = clampedOffset({ from.x + delta.x, from.y + delta.y });
    // Already at the edge in that direction, so the caller can pass the wheel outward.
    if (to == from)
        return false;
    // The delegate may let go of this view while it hears of the move.
    auto protector = sharedView();
    setContentOffset(to);
    // What came into view may be shorter than it was reckoned, which moves the end up
    // past where the content now stands. Going back to the end shows nothing new.
    setContentOffset(clampedOffset(contentOffset()));
    return true;
}

void ScrollView::setContentSize(Size size)
{
    // An unchanged size skips the subclass hook and the footer.
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    contentSizeDidChange();
    if (m_refreshFooter)
        m_refreshFooter->reposition(*this);
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    // No equality check: both refresh views are re-placed on every call.
    m_contentInset = inset;
    if (m_refreshHeader)
        m_refreshHeader->reposition(*this);
    if (m_refreshFooter)
        m_refreshFooter->reposition(*this);
}

Point ScrollView::minimumContentOffset() const
{
    // A top inset of 64 gives a minimum y of -64, so the content can rest below the inset.
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    // Content 1000 high in a 500-high view with no bottom inset gives a maximum y of 500; content
    // 300 high would give -200, so the maximum falls back to the minimum, keeping it never below
    // the minimum.
    Point low = minimumContentOffset();
    return {
        std::max(low.x, m_contentSize.width + m_contentInset.right - bounds().width()),
        std::max(low.y, m_contentSize.height + m_contentInset.bottom - bounds().height()),
    };
}

Point ScrollView::clampedOffset(Point offset) const
{
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    // std::clamp needs low not above high, which maximumContentOffset guarantees.
    return { std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y) };
}

bool ScrollView::canScrollHorizontally() const
{
    return m_alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const
{
    return m_alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshView> header)
{
    // The old header leaves the view first; passing null only detaches it.
    if (m_refreshHeader)
        m_refreshHeader->removeFromSuperview();
    m_refreshHeader = std::move(header);
    if (m_refreshHeader) {
        addSubview(m_refreshHeader);
        m_refreshHeader->reposition(*this);
    }
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshView> footer)
{
    if (m_refreshFooter)
        m_refreshFooter->removeFromSuperview();
    m_refreshFooter = std::move(footer);
    if (m_refreshFooter) {
        addSubview(m_refreshFooter);
        m_refreshFooter->reposition(*this);
    }
}

void ScrollView::layoutSubviews()
{
    // A new bounds size changes the maximum offset, which the refresh views are placed against.
    if (m_refreshHeader)
        m_refreshHeader->reposition(*this);
    if (m_refreshFooter)
        m_refreshFooter->reposition(*this);
}

void ScrollView::applyOffset(Point offset)
{
    // An unchanged offset returns early, so nobody hears of a move that did not happen.
    if (offset == contentOffset())
        return;
    // The delegate may let go of this view while it hears of the move.
    auto protector = sharedView();
    // The offset is the bounds origin; changing it shifts every subview on screen.
    Rect moved = bounds();
    moved.origin = offset;
    setBounds(moved);
    contentOffsetDidChange();
    // Refresh views follow only the finger, not settling or programmatic moves.
    if (m_dragging) {
        if (m_refreshHeader)
            m_refreshHeader->scrollViewDidScroll(*this);
        if (m_refreshFooter)
            m_refreshFooter->scrollViewDidScroll(*this);
    }
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::handlePan(PanGestureRecognizer& pan)
{
    switch (pan.state()) {
    case GestureRecognizerState::Began:
        beginDrag();
        followFinger(pan);
        break;
    case GestureRecognizerState::Changed:
        followFinger(pan);
        break;
    case GestureRecognizerState::Ended:
        // A drag that never began has nothing to end.
        if (!m_dragging)
            return;
        // The finger may have moved on its way up.
        followFinger(pan);
        endDrag(pan.velocityInView(nullptr));
        break;
    case GestureRecognizerState::Cancelled:
    case GestureRecognizerState::Failed:
        if (m_dragging)
            endDrag({});
        break;
    case GestureRecognizerState::Possible:
        break;
    }
}

void ScrollView::followFinger(PanGestureRecognizer& pan)
{
    if (!m_dragging)
        return;
    // The translation is cumulative since the drag began, so the offset is rebuilt from the start
    // offset rather than from the last step.
    Point moved = pan.translationInView(nullptr);
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    Point proposed = contentOffset();
    // An axis that cannot scroll keeps its current value.
    if (canScrollHorizontally())
        proposed.x = rubberBand(m_dragStartOffset.x - moved.x, low.x, high.x, m_bounces);
    if (canScrollVertically())
        proposed.y = rubberBand(m_dragStartOffset.y - moved.y, low.y, high.y, m_bounces);
    applyOffset(proposed);
}

void ScrollView::beginDrag()
{
    auto protector = sharedView();
    // Grabbing settling content stops it where it stands; the start offset then serves both
    // followFinger and the paging limit.
    stopAnimation();
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::endDrag(Point velocity)
{
    auto protector = sharedView();
    // Cleared before settling starts, so the refresh views do not hear of the settling moves.
    m_dragging = false;
    // A refresh that starts here grows the inset, which moves the resting place.
    if (m_refreshHeader)
        m_refreshHeader->scrollViewWillEndDragging(*this);
    if (m_refreshFooter)
        m_refreshFooter->scrollViewWillEndDragging(*this);
    Point target = settleTarget(velocity);
    // Only a target that differs from where the content stands starts a settle.
    bool willDecelerate = target != contentOffset();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (willDecelerate)
        startAnimation(target, settleDuration, TimingFunction::easeOut(), true);
}

Point ScrollView::settleTarget(Point velocity) const
{
    Point offset = contentOffset();
    // Without paging, an offset inside the edges stays put and one past an edge springs back to
    // it.
    if (!m_pagingEnabled)
        return clampedOffset(offset);
    Point target = offset;
    // Page 320, current 400, start 320: position 1.25, start page 1; speed -500 picks 2 (640),
    // speed 500 picks 1, speed 0 rounds to 1 (320); the clamp keeps it between pages 0 and 2.
    auto settleAxis = [](double current, double start, double page, double speed) {
        double position = current / page;
        double startPage = std::round(start / page);
        double chosen;
        if (speed < -pagingFlickVelocity)
            chosen = std::floor(position) + 1;
        else if (speed > pagingFlickVelocity)
            chosen = std::ceil(position) - 1;
        else
            chosen = std::round(position);
        // One swipe turns one page at most.
        return std::clamp(chosen, startPage - 1, startPage + 1) * page;
    };
    // The page is one bounds width; a zero width would divide by zero, so that axis is left alone.
    if (bounds().width() > 0 && canScrollHorizontally())
        target.x = settleAxis(offset.x, m_dragStartOffset.x, bounds().width(), velocity.x);
    if (bounds().height() > 0 && canScrollVertically())
        target.y = settleAxis(offset.y, m_dragStartOffset.y, bounds().height(), velocity.y);
    // A last page shorter than the view settles at the maximum offset, not past it.
    return clampedOffset(target);
}

void ScrollView::startAnimation(Point to, double duration, const TimingFunction& timing, bool decelerating)
{
    // The old timers are cancelled before new ones start, so two animations never drive the
    // offset.
    stopAnimation();
    if (to == contentOffset())
        return;
    OffsetAnimation animation;
    animation.from = contentOffset();
    animation.to = to;
    animation.start = nowSeconds();
    animation.duration = duration;
    animation.timing = timing;
    animation.decelerating = decelerating;
    m_animation = animation;
    // The delegate hears of each step and of the end, and may let the view go meanwhile.
    auto weak = weakThis<ScrollView>();
    // The timers hold the view weakly, so a pending frame does not keep a released view alive.
    m_animationFrames.startRepeating(Animator::frameInterval, [weak] {
        if (auto self = weak.lock())
            self->stepAnimation();
    });
    // The end timer snaps to the target even if the last frame's progress fell short of 1.
    m_animationEnd.start(seconds(duration), [weak] {
        if (auto self = weak.lock())
            self->finishAnimation();
    });
}

void ScrollView::stepAnimation()
{
    // A frame may still arrive after the animation was cleared.
    if (!m_animation)
        return;
    const OffsetAnimation& animation = *m_animation;
    // 0.15 seconds into a 0.3-second animation gives 0.5 before the timing curve reshapes it.
    double elapsed = std::clamp((nowSeconds() - animation.start) / animation.duration, 0.0, 1.0);
    double progress = animation.timing.solve(elapsed);
    applyOffset({ animation.from.x + (animation.to.x - animation.from.x) * progress,
        animation.from.y + (animation.to.y - animation.from.y) * progress });
}

void ScrollView::finishAnimation()
{
    if (!m_animation)
        return;
    auto protector = sharedView();
    // Copied because reset destroys the stored animation; it is cleared before the final move so
    // isDecelerating is already false when the delegate hears of it.
    OffsetAnimation animation = *m_animation;
    // Only the frame timer needs stopping: this runs from the end timer's callback.
    m_animationFrames.stop();
    m_animation.reset();
    applyOffset(animation.to);
    if (auto delegate = m_delegate.lock()) {
        if (animation.decelerating)
            delegate->scrollViewDidEndDecelerating(*this);
        else
            delegate->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::stopAnimation()
{
    // Repeated calls do nothing.
    if (!m_animation)
        return;
    m_animationFrames.stop();
    m_animationEnd.stop();
    m_animation.reset();
}

std::string ScrollView::debugDescription() const
{
    Point offset = contentOffset();
    // Formatted with %g, so whole numbers print without decimals.
    return View::debugDescription() + " offset=(" + Values::format("%g", offset.x) + "," + Values::format("%g", offset.y) + ") content=("
        + Values::format("%g", m_contentSize.width) + "x" + Values::format("%g", m_contentSize.height) + ")";
}

}
