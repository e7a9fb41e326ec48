#pragma once

#include "platform/ui/RefreshView.h"

namespace platform {

// The pull-up "load more" view below a list's content (below the visible area when the
// content is shorter than it).
class RefreshFooter : public RefreshView {
public:
    RefreshFooter();
    // Gives the scroll view its footer with this action. A scroll view keeps one
    // footer: a later call only changes the action.
    static std::shared_ptr<RefreshFooter> attach(ScrollView&, std::function<void()> action);

    void reposition(ScrollView&) override;

protected:
    double pulledDistance(const ScrollView&) const override;
    void applyRefreshingInset(ScrollView&, bool refreshing) override;
    double restingOffset(const ScrollView&) const override;
    std::string textFor(RefreshState) const override;

private:
    // The inset's bottom as the list's owner set it, without this view's share.
    double ownerBottomInset(const ScrollView&) const;
    double m_addedInset { 0 };
};

}
