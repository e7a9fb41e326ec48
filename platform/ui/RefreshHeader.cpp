/*
 * Specialises the refresh view for the top edge, as a pull-down refresh. The header sits one
 * height above the content's origin. Pulling down makes the offset negative, and while refreshing
 * the top inset grows by exactly height so the header stays shown.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform {

RefreshHeader::RefreshHeader()
{
    setState(RefreshState::Idle);
}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ScrollView& scroll, std::function<void()> action)
{
    // Reuses an existing header so a second attach only swaps the action.
    auto header = std::dynamic_pointer_cast<RefreshHeader>(scroll.refreshHeader());
    if (!header) {
        header = std::make_shared<RefreshHeader>();
        scroll.setRefreshHeader(header);
    }
    header->setRefreshingAction(std::move(action));
    // An empty or short list must still be pullable.
    scroll.setAlwaysBounceVertical(true);
    return header;
}

void RefreshHeader::reposition(ScrollView& scroll)
{
    // A negative y puts the header just above the content's origin.
    setFrame({ 0, -height, scroll.bounds().width(), height });
    m_label->setFrame({ 0, 0, scroll.bounds().width(), height });
}

double RefreshHeader::pulledDistance(const ScrollView& scroll) const
{
    // For example, with top inset 0 and offset -80 the distance is 80. That is over height (64),
    // so the drag state becomes Pulling.
    return -(scroll.contentOffset().y + scroll.contentInset().top);
}

void RefreshHeader::applyRefreshingInset(ScrollView& scroll, bool refreshing)
{
    EdgeInsets inset = scroll.contentInset();
    // Adds or removes exactly height. The base class calls this with false only after a matching
    // true, which keeps the inset balanced.
    inset.top += refreshing ? height : -height;
    scroll.setContentInset(inset);
}

double RefreshHeader::restingOffset(const ScrollView& scroll) const
{
    return scroll.minimumContentOffset().y;
}

std::string RefreshHeader::textFor(RefreshState state) const
{
    switch (state) {
    case RefreshState::Idle:
        return "下拉刷新";
    case RefreshState::Pulling:
        return "松开刷新";
    case RefreshState::Refreshing:
        return "正在刷新";
    }
    return {};
}

}
