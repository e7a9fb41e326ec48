#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/MissionList.h"
#include "support/MyClickButton.h"

#include <memory>

// The detail popup of one task: its title, state, validity and explanation, a start
// button that carries the task and a close button. It reports both buttons to its
// delegate; the screen decides what follows.
class DetailMissionView : public platform::View {
public:
    // What the popup reports to; the popup does not own it.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didSelectStartBtn(const std::shared_ptr<MissionList>& mission) = 0;
        virtual void didSelectedCancel() = 0;
    };

    // Builds the popup for the task and starts its pop-in.
    DetailMissionView(const platform::Rect& frame, const std::shared_ptr<MissionList>& missionModel);

    void btn(MyClickButton& sender);
    void cancelBtn(platform::Button& sender);

    std::shared_ptr<Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { m_delegate = std::move(delegate); }

    // The validity line: month and day of a "yyyy-MM-dd..." end date, or the whole text
    // when it is too short to hold a date.
    static std::string validityText(const std::string& timeEnd);

    const std::shared_ptr<platform::Label>& stateLabel() const { return m_stateLabel; }
    // None when the task has no end date.
    const std::shared_ptr<platform::Label>& validityLabel() const { return m_validityLabel; }
    const std::shared_ptr<platform::Label>& descriptionLabel() const { return m_descriptionLabel; }
    const std::shared_ptr<MyClickButton>& startButton() const { return m_startButton; }
    const std::shared_ptr<platform::Button>& closeButton() const { return m_closeButton; }

private:
    std::weak_ptr<Delegate> m_delegate;
    std::shared_ptr<platform::Label> m_stateLabel;
    std::shared_ptr<platform::Label> m_validityLabel;
    std::shared_ptr<platform::Label> m_descriptionLabel;
    std::shared_ptr<MyClickButton> m_startButton;
    std::shared_ptr<platform::Button> m_closeButton;
};
