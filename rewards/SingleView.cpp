/*
 * Lays out one step row: the description on the left, 170 wide, and the reward on the right, 50
 * wide. A null detail gives an empty description and a reward of "0.00".
 */
#include "rewards/SingleView.h"

#include "platform/foundation/Values.h"

using namespace platform;

SingleView::SingleView(const Rect& frame, const std::shared_ptr<AppDetailMissionList>& detail)
    : View(frame)
{
    const Color text = Color::rgb(54, 54, 54);
    m_descriptionLabel = std::make_shared<Label>(Rect { 0, 0, 170, 25 });
    m_descriptionLabel->setFont(Font::systemFont(14));
    m_descriptionLabel->setTextColor(text);
    m_descriptionLabel->setText(detail ? Values::shownText(detail->missionListDescription()) : std::string());
    addSubview(m_descriptionLabel);

    // The reward label is flush right: in a 300-wide view it starts at x 250.
    m_rewardLabel = std::make_shared<Label>(Rect { frame.width() - 50, 0, 50, 25 });
    m_rewardLabel->setFont(Font::systemFont(14));
    m_rewardLabel->setTextColor(text);
    m_rewardLabel->setText(Values::format("%.2f", detail ? detail->lijin() : 0));
    addSubview(m_rewardLabel);
}
