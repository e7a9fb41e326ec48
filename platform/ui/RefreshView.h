#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Label;
class ScrollView;

enum class RefreshState {
    Idle,       // at rest, or pulled less than the threshold
    Pulling,    // pulled past the threshold: lifting the finger starts a refresh
    Refreshing, // the action has been called; the caller ends it
};

// What the pull-to-refresh header and footer share. One lives inside its scroll view,
// just outside the content; a drag that pulls it fully into view and lets go starts a
// refresh. While refreshing, the scroll view's inset grows by the view's height so that
// it stays in sight, until the owner of the list ends the refresh.
class RefreshView : public View {
public:
    static constexpr double height = 64;

    RefreshState state() const { return m_state; }
    bool isRefreshing() const { return m_state == RefreshState::Refreshing; }
    // Called when a refresh starts. Handlers that outlive their owner hold it weakly.
    void setRefreshingAction(std::function<void()> action) { m_action = std::move(action); }

    // Shows the view and calls the action at once (also when no finger pulled).
    void beginRefreshing();
    // Gives back the inset; the content returns inside its edges.
    void endRefreshing();

    // What the view says in its state.
    std::string statusText() const;

    // --- driven by the scroll view ---
    void scrollViewDidScroll(ScrollView&);
    void scrollViewWillEndDragging(ScrollView&);
    virtual void reposition(ScrollView&) = 0;

    std::string debugDescription() const override;

protected:
    RefreshView();
    ScrollView* scrollView() const;
    // How far the content is pulled past its resting edge on this view's side.
    virtual double pulledDistance(const ScrollView&) const = 0;
    // Grows (or gives back) the inset that keeps the view in sight.
    virtual void applyRefreshingInset(ScrollView&, bool refreshing) = 0;
    // Where the content rests while this view refreshes.
    virtual double restingOffset(const ScrollView&) const = 0;
    virtual std::string textFor(RefreshState) const = 0;
    void setState(RefreshState);

    std::shared_ptr<Label> m_label;

private:
    // A pull that ends past the threshold leaves the move to the scroll view's settling.
    void startRefreshing(bool moveContent);
    RefreshState m_state { RefreshState::Idle };
    std::function<void()> m_action;
};

}
