#include "rewards/FriendsViewController.h"

#include "platform/ui/LayoutView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "rewards/FriendMainView.h"
#include "rewards/ProfitViewController.h"
#include "server/FriendRequest.h"
#include "support/Flashpane.h"

using namespace platform;

void FriendsViewController::loadView()
{
    auto root = std::make_shared<LayoutView>(Screen::mainBounds());
    root->setLayoutHandler([weak = weakThis<FriendsViewController>()] {
        auto self = weak.lock();
        if (self && self->m_mainView && self->isViewLoaded())
            self->m_mainView->setFrame(self->view()->bounds());
    });
    setView(std::move(root));
}

void FriendsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    loadRequest();
}

void FriendsViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The bar stays hidden whatever another screen of this stack did to it.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // A summary that never came is asked for again; one that came is kept.
    if (!m_mainView && !m_loading)
        loadRequest();
}

void FriendsViewController::loadRequest()
{
    m_loading = true;
    Flashpane::showInteraction("加载中", true);
    FriendRequest::friendRequestResultWithString("getMyShareDetail", [weak = weakThis<FriendsViewController>()](std::shared_ptr<FriendMainModel> summary) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_loading = false;
        // Nothing: the request has already said "网络状况不佳" in place of the spinner.
        if (!summary || self->m_mainView)
            return;
        auto page = FriendMainView::mainViewItemwithFriendMainModel(std::move(summary));
        // Held weakly: the screen owns the page, and the page its callback.
        page->setShowShareView([weak] {
            if (auto screen = weak.lock())
                screen->loadShareView();
        });
        page->setFrame(self->view()->bounds());
        self->view()->addSubview(page);
        self->m_mainView = std::move(page);
        Flashpane::dismiss();
    });
}

void FriendsViewController::loadShareView()
{
    if (auto profit = ProfitViewController::inTabBar(tabBarController()))
        profit->share();
}
