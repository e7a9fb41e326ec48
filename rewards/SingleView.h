#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/AppDetailMissionList.h"

#include <memory>

// One task step of the app-detail page: the step's text on the left and its reward on
// the right.
class SingleView : public platform::View {
public:
    SingleView(const platform::Rect& frame, const std::shared_ptr<AppDetailMissionList>& detail);

    const std::shared_ptr<platform::Label>& descriptionLabel() const { return m_descriptionLabel; }
    const std::shared_ptr<platform::Label>& rewardLabel() const { return m_rewardLabel; }

private:
    std::shared_ptr<platform::Label> m_descriptionLabel;
    std::shared_ptr<platform::Label> m_rewardLabel;
};
