#pragma once

#include "platform/ui/RefreshView.h"

namespace platform {

// The pull-down refresh view above a list's content.
class RefreshHeader : public RefreshView {
public:
    RefreshHeader();
    // Gives the scroll view its header with this action. A scroll view keeps one
    // header: a later call only changes the action.
    static std::shared_ptr<RefreshHeader> attach(ScrollView&, std::function<void()> action);

    void reposition(ScrollView&) override;

protected:
    double pulledDistance(const ScrollView&) const override;
    void applyRefreshingInset(ScrollView&, bool refreshing) override;
    double restingOffset(const ScrollView&) const override;
    std::string textFor(RefreshState) const override;
};

}
