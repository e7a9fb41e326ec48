/*
 * Runs the pull-to-refresh state machine shared by header and footer, leaving geometry to the
 * subclasses' hooks. The scroll view reports scrolls and drag ends. scrollViewDidScroll moves
 * between Idle and Pulling by comparing pulledDistance with height, and scrollViewWillEndDragging
 * turns Pulling into a refresh. startRefreshing sets Refreshing, grows the inset, optionally moves
 * the content and calls the action. endRefreshing gives the inset back and clamps the offset.
 * Every state change rewrites the label through textFor.
 */
#include "platform/ui/RefreshView.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform {

RefreshView::RefreshView()
{
    setUserInteractionEnabled(false);
    m_label = std::make_shared<Label>();
    m_label->setFont(Font::systemFont(13));
    m_label->setTextColor(Color::gray(90 / 255.0));
    m_label->setTextAlignment(TextAlignment::Center);
    addSubview(m_label);
}

ScrollView* RefreshView::scrollView() const
{
    return dynamic_cast<ScrollView*>(superview());
}

void RefreshView::setState(RefreshState state)
{
    m_state = state;
    m_label->setText(textFor(state));
}

std::string RefreshView::statusText() const
{
    return m_label->text();
}

void RefreshView::beginRefreshing()
{
    startRefreshing(true);
}

void RefreshView::startRefreshing(bool moveContent)
{
    // A second start while refreshing neither adds inset again nor calls the action twice.
    if (m_state == RefreshState::Refreshing)
        return;
    // The action may let the list, and this view with it, go.
    auto protector = sharedView();
    setState(RefreshState::Refreshing);
    if (auto* scroll = scrollView()) {
        applyRefreshingInset(*scroll, true);
        // During a drag the finger owns the offset, so the content is not moved.
        if (moveContent && !scroll->isDragging())
            scroll->setContentOffset({ scroll->contentOffset().x, restingOffset(*scroll) });
    }
    if (m_action) {
        // Calling a copy keeps the running closure alive if it calls setRefreshingAction.
        auto action = m_action; // the action may replace itself
        action();
    }
}

void RefreshView::endRefreshing()
{
    if (m_state != RefreshState::Refreshing)
        return;
    setState(RefreshState::Idle);
    auto* scroll = scrollView();
    if (!scroll)
        return;
    applyRefreshingInset(*scroll, false);
    // While a drag is going on, the offset is left to the finger.
    if (scroll->isDragging())
        return;
    Point offset = scroll->contentOffset();
    Point low = scroll->minimumContentOffset();
    Point high = scroll->maximumContentOffset();
    // Content still scrolled into the inset that was just removed is brought back within the new
    // minimum and maximum offsets.
    scroll->setContentOffset({ offset.x, std::clamp(offset.y, low.y, high.y) });
}

void RefreshView::scrollViewDidScroll(ScrollView& scroll)
{
    if (m_state == RefreshState::Refreshing)
        return;
    // The threshold is strict: a pull of exactly 64 stays Idle.
    setState(pulledDistance(scroll) > height ? RefreshState::Pulling : RefreshState::Idle);
}

void RefreshView::scrollViewWillEndDragging(ScrollView&)
{
    if (m_state == RefreshState::Pulling)
        startRefreshing(false);
}

std::string RefreshView::debugDescription() const
{
    return View::debugDescription() + " '" + statusText() + "'";
}

}
