/*
 * Specialises the refresh view for the bottom edge, where "load more" is pulled up from below the
 * content or below the visible area when the content is short. m_addedInset records how much of
 * the scroll view's bottom inset this view added. That lets ownerBottomInset recover the owner's
 * value, and lets applyRefreshingInset replace its share instead of adding to it twice.
 */
#include "platform/ui/RefreshFooter.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform {

RefreshFooter::RefreshFooter()
{
    setState(RefreshState::Idle);
}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(ScrollView& scroll, std::function<void()> action)
{
    // Reuses an existing footer so a second attach only swaps the action.
    auto footer = std::dynamic_pointer_cast<RefreshFooter>(scroll.refreshFooter());
    if (!footer) {
        footer = std::make_shared<RefreshFooter>();
        scroll.setRefreshFooter(footer);
    }
    footer->setRefreshingAction(std::move(action));
    // An empty or short list must still be pullable.
    scroll.setAlwaysBounceVertical(true);
    return footer;
}

double RefreshFooter::ownerBottomInset(const ScrollView& scroll) const
{
    return scroll.contentInset().bottom - m_addedInset;
}

void RefreshFooter::reposition(ScrollView& scroll)
{
    // For example, bounds 600 high, top inset 64 and owner bottom inset 0 give a visible height of
    // 536. Content 300 high then puts the footer at y 536, not 300.
    double visibleHeight = scroll.bounds().height() - scroll.contentInset().top - ownerBottomInset(scroll);
    double y = std::max(scroll.contentSize().height, visibleHeight);
    setFrame({ 0, y, scroll.bounds().width(), height });
    m_label->setFrame({ 0, 0, scroll.bounds().width(), height });
}

double RefreshFooter::pulledDistance(const ScrollView& scroll) const
{
    // This is positive once the content is pushed up past its furthest resting offset.
    return scroll.contentOffset().y - scroll.maximumContentOffset().y;
}

void RefreshFooter::applyRefreshingInset(ScrollView& scroll, bool refreshing)
{
    EdgeInsets inset = scroll.contentInset();
    // The previous share is taken out first, so calling this twice with true does not add the
    // height twice.
    inset.bottom -= m_addedInset;
    // Below a short content the view sits at the visible area's bottom; the inset then
    // also covers the gap up to it.
    m_addedInset = refreshing ? height + std::max(0.0, frame().y() - scroll.contentSize().height) : 0;
    inset.bottom += m_addedInset;
    scroll.setContentInset(inset);
}

double RefreshFooter::restingOffset(const ScrollView& scroll) const
{
    return scroll.maximumContentOffset().y;
}

std::string RefreshFooter::textFor(RefreshState state) const
{
    switch (state) {
    case RefreshState::Idle:
        return "上拉加载更多";
    case RefreshState::Pulling:
        return "松开加载更多";
    case RefreshState::Refreshing:
        return "正在加载";
    }
    return {};
}

}
