#pragma once

#include "platform/ui/Button.h"

#include <memory>

// The task model belongs to the server layer above; the button only holds one.
class MissionList;

// A button that carries a little state for its owner: a tick box's ticked flag, or the
// task that a task row's button stands for.
class MyClickButton : public platform::Button {
public:
    using platform::Button::Button;

    bool isClicked() const { return m_isClicked; }
    void setIsClicked(bool clicked) { m_isClicked = clicked; }
    const std::shared_ptr<MissionList>& mission() const { return m_mission; }
    void setMission(std::shared_ptr<MissionList> mission) { m_mission = std::move(mission); }

private:
    bool m_isClicked { false };
    std::shared_ptr<MissionList> m_mission;
};
