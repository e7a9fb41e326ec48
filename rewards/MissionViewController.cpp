#include "rewards/MissionViewController.h"

#include "account/MyInfoDetailController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "rewards/LineView.h"
#include "rewards/ProfitViewController.h"
#include "server/FirstHttpRequest.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr double missionRowHeight = 60;
constexpr double missionRowPitch = 65;
constexpr double missionHeaderHeight = 18;

}

MissionViewController::~MissionViewController()
{
    Log::write("MissionViewController dealloc");
}

void MissionViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("我的任务");
    setAutomaticallyAdjustsScrollViewInsets(false);
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, W, H - 64 });
    m_scrollView->setBackgroundColor(Color::rgb(237, 237, 237));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize({ W, H - 63 });
    view()->addSubview(m_scrollView);

    // No overlay while the list loads: a failed request leaves the screen empty.
    FirstHttpRequest::getMissionListWithCompleteBlock([weak = weakThis<MissionViewController>()](FirstHttpRequest::List<MissionList> firstCategory, FirstHttpRequest::List<MissionList> secondCategory) {
        auto self = weak.lock();
        if (!self)
            return; // Left before the list came: there is nothing to show it on.
        self->showMissions(firstCategory.value_or(std::vector<std::shared_ptr<MissionList>> {}), secondCategory.value_or(std::vector<std::shared_ptr<MissionList>> {}));
    });
}

void MissionViewController::showMissions(const std::vector<std::shared_ptr<MissionList>>& newcomer, const std::vector<std::shared_ptr<MissionList>>& limited)
{
    double W = Screen::mainBounds().width();
    double bottom = 0;
    if (!newcomer.empty()) {
        m_scrollView->addSubview(std::make_shared<LineView>(Rect { 0, 15, W, missionHeaderHeight }, LineView::newcomerText));
        bottom = addRows(newcomer, 46);
    }
    if (!limited.empty()) {
        double headerY = newcomer.empty() ? 15 : 58 + missionRowPitch * static_cast<double>(newcomer.size());
        m_scrollView->addSubview(std::make_shared<LineView>(Rect { 0, headerY, W, missionHeaderHeight }, LineView::limitedText));
        bottom = addRows(limited, headerY + 33);
    }
    // Rows below the fold must be reachable: the content grows to hold the last row with
    // the same margin as above the first header.
    Size content = m_scrollView->contentSize();
    m_scrollView->setContentSize({ content.width, std::max(content.height, bottom + 15) });
}

double MissionViewController::addRows(const std::vector<std::shared_ptr<MissionList>>& missions, double y)
{
    double W = Screen::mainBounds().width();
    double bottom = y;
    for (std::size_t i = 0; i < missions.size(); ++i) {
        auto row = std::make_shared<SigleMissionView>(Rect { 0, y + missionRowPitch * static_cast<double>(i), W, missionRowHeight }, missions[i]);
        row->setDelegate(weakThis<MissionViewController>());
        m_scrollView->addSubview(row);
        bottom = row->frame().maxY();
    }
    return bottom;
}

void MissionViewController::didSelectedWithMission(const std::shared_ptr<MissionList>& mission)
{
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    // The cover takes every touch outside the popup, so only one popup opens at a time.
    auto cover = std::make_shared<View>(Rect { 0, 0, W, H });
    cover->setTag(coverTag);
    cover->setBackgroundColor(Color::rgb(80, 80, 80));
    cover->setAlpha(0.7);
    window->addSubview(cover);

    Rect frame = H >= 500 ? Rect { 40, 130, W - 80, W - 60 } : Rect { 30, 100, W - 60, W - 50 };
    auto popup = std::make_shared<DetailMissionView>(frame, mission);
    popup->setTag(popupTag);
    popup->setDelegate(weakThis<MissionViewController>());
    window->addSubview(popup);
}

void MissionViewController::didSelectedCancel()
{
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    // Only the window's own children: a screen's view deeper down may share a tag.
    for (int tag : { popupTag, coverTag }) {
        auto children = window->subviews();
        for (const auto& child : children)
            if (child->tag() == tag)
                child->removeFromSuperview();
    }
}

void MissionViewController::didSelectStartBtn(const std::shared_ptr<MissionList>& mission)
{
    // Going back to the profit tab pops this screen, whose popup is running this call.
    auto protector = sharedController();
    didSelectedCancel();
    if (!mission)
        return;
    auto* navigation = navigationController();
    switch (Values::saturatingInt32(mission->type())) {
    case profileType:
        if (navigation)
            navigation->pushViewController(std::make_shared<MyInfoDetailController>(), true);
        break;
    case offerWallType:
        // The task list stays on the profit tab's stack for when the user comes back.
        if (auto* tabs = tabBarController())
            tabs->setSelectedIndex(1);
        break;
    case inviteType:
    case inviteAgainType:
        if (auto profit = ProfitViewController::inTabBar(tabBarController()))
            profit->share();
        break;
    case profitTabType:
        if (navigation)
            navigation->popToRootViewControllerAnimated(false);
        break;
    case mallType:
        if (auto profit = ProfitViewController::inTabBar(tabBarController()))
            profit->exchange();
        break;
    case noActionType:
    default:
        break;
    }
}
