/*
 * Builds the four tabs from a table. Each root controller gets a tab item with images drawn in
 * their own colours, is wrapped in a navigation controller that copies that item, and gets its
 * navigation title. The wrapped controllers are then installed in the table's order.
 */
#include "app/MainTabBarController.h"

#include "rewards/FriendsViewController.h"
#include "rewards/ProfitViewController.h"
#include "rewards/QuickMoneyController.h"
#include "rewards/ShareViewController.h"
#include "support/BaseNavigationController.h"
#include "support/BaseViewController.h"

using namespace platform;

namespace {

struct Tab {
    std::shared_ptr<BaseViewController> root;
    const char* title;
    const char* image;
    const char* selectedImage;
    const char* navigationTitle;
};

}

void MainTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    tabBar().setTintColor(Color::rgb(250, 75, 12));

    // The order of this table is the order of the tabs, left to right.
    const Tab tabs[] = {
        { std::make_shared<ProfitViewController>(), "收益", "profit", "profit1", "收益Profit" },
        { std::make_shared<QuickMoneyController>(), "快速赚钱", "money", "money1", "快速赚钱MakeMoney" },
        { std::make_shared<ShareViewController>(), "分享赚钱", "reward", "reward1", "分享赚钱MakeMoney" },
        { std::make_shared<FriendsViewController>(), "好友", "friends", "friends1", "好友Friends" },
    };
    std::vector<std::shared_ptr<ViewController>> navigations;
    for (const auto& tab : tabs) {
        tab.root->setTabBarItem(TabBarItem(tab.title, imageWithImageName(tab.image), imageWithImageName(tab.selectedImage)));
        auto navigation = std::make_shared<BaseNavigationController>(tab.root);
        // The tab bar shows its children's items: the navigation controller carries
        // its root's.
        navigation->setTabBarItem(tab.root->tabBarItem());
        navigations.push_back(std::move(navigation));
        tab.root->setNavTitleStr(tab.navigationTitle);
    }
    setViewControllers(std::move(navigations));
}

ImagePtr MainTabBarController::imageWithImageName(const std::string& name)
{
    auto image = Image::named(name);
    // A missing bundle image gives nullptr, so that tab simply has no image.
    return image ? image->withRenderingMode(ImageRenderingMode::AlwaysOriginal) : nullptr;
}
