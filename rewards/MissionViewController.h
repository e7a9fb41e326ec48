#pragma once

#include "platform/ui/ScrollView.h"
#include "rewards/DetailMissionView.h"
#include "rewards/SigleMissionView.h"
#include "server/MissionList.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <utility>
#include <vector>

// "我的任务": the server's newcomer and limited-time tasks, asked for once when the
// screen loads. A row's "查看详情" opens the task's popup on the window; its start
// button leads to where the task is done: the profile form, the offer walls, the
// invitation share, the profit tab or the points mall. The screen keeps no list of its
// own: each row and the popup carry their task in their buttons.
class MissionViewController : public BaseReturnViewController, public SigleMissionView::Delegate, public DetailMissionView::Delegate {
public:
    // The popup and the dimmed cover under it, on the window.
    static constexpr int popupTag = 111;
    static constexpr int coverTag = 112;

    // What a task's start button leads to, by its type.
    enum MissionType {
        profileType = 1,
        offerWallType = 2,
        noActionType = 3,
        inviteType = 4,
        inviteAgainType = 5,
        profitTabType = 6,
        mallType = 7,
    };

    ~MissionViewController() override;

    void viewDidLoad() override;

    void didSelectedWithMission(const std::shared_ptr<MissionList>& mission) override;
    void didSelectedCancel() override;
    void didSelectStartBtn(const std::shared_ptr<MissionList>& mission) override;

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }

private:
    void showMissions(const std::vector<std::shared_ptr<MissionList>>& newcomer, const std::vector<std::shared_ptr<MissionList>>& limited);
    // Adds a section's rows from y on, below its header; answers the last row's bottom.
    double addRows(const std::vector<std::shared_ptr<MissionList>>& missions, double y);

    std::shared_ptr<platform::ScrollView> m_scrollView;
};
