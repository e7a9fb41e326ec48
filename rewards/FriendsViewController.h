#pragma once

#include "support/BaseViewController.h"

#include <memory>

class FriendMainView;

// The friends tab: the referral summary with the commission of three levels, the
// invitation share and the user's invitation code. The tab draws its own header and
// shows no navigation bar. The summary is asked for once, when the view loads; after a
// failed request the next appearance of the tab asks again.
class FriendsViewController : public BaseViewController {
public:
    // The root view keeps the page pinned to its four edges.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadRequest();
    // The invitation share of the profit tab, reached through the shell.
    void loadShareView();

    // The page, once the summary has come.
    const std::shared_ptr<FriendMainView>& mainView() const { return m_mainView; }

private:
    std::shared_ptr<FriendMainView> m_mainView;
    bool m_loading { false };
};
