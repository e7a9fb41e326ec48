#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "server/MissionList.h"
#include "support/MyClickButton.h"

#include <memory>

// One row of the task list: the task's title, progress, description and reward, and a
// "查看详情" button that reports the task to the delegate.
class SigleMissionView : public platform::ImageView {
public:
    // What the row reports to; the row does not own it.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didSelectedWithMission(const std::shared_ptr<MissionList>& mission) = 0;
    };

    SigleMissionView(const platform::Rect& frame, const std::shared_ptr<MissionList>& missionModel);

    // The action of the "查看详情" button.
    void click(MyClickButton& sender);

    std::shared_ptr<Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { m_delegate = std::move(delegate); }

    const std::shared_ptr<platform::Label>& titleLabel() const { return m_titleLabel; }
    // None when the task counts no steps.
    const std::shared_ptr<platform::Label>& progressLabel() const { return m_progressLabel; }
    const std::shared_ptr<platform::Label>& descriptionLabel() const { return m_descriptionLabel; }
    const std::shared_ptr<platform::Label>& rewardLabel() const { return m_rewardLabel; }
    const std::shared_ptr<MyClickButton>& button() const { return m_button; }

private:
    std::weak_ptr<Delegate> m_delegate;
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::Label> m_progressLabel;
    std::shared_ptr<platform::Label> m_descriptionLabel;
    std::shared_ptr<platform::Label> m_rewardLabel;
    std::shared_ptr<MyClickButton> m_button;
};
