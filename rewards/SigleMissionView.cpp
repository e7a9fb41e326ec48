/*
 * Builds one task row from a MissionList. The title label is sized to its text so that an optional
 * progress label can sit right after it; the description, the reward and a button that carries the
 * task follow. Tapping the button hands the button's task to the delegate. The delegate is held
 * weakly and is told only while it is still alive.
 */
#include "rewards/SigleMissionView.h"

#include "platform/foundation/Values.h"
#include "support/MyTool.h"

#include <string>

using namespace platform;

SigleMissionView::SigleMissionView(const Rect& frame, const std::shared_ptr<MissionList>& missionModel)
    : ImageView(frame)
{
    setUserInteractionEnabled(true);
    setBackgroundColor(Color::white());
    double w = frame.width();
    // A null model is replaced by an empty MissionList, so the row still builds, with blank fields
    // and a zero reward.
    auto mission = missionModel ? missionModel : std::make_shared<MissionList>();

    std::string title = Values::shownText(mission->title());
    // The title is measured at font 14 so that its width fits the text it is drawn with.
    m_titleLabel = Label::labelWithFrame({ 15, 10, MyTool::stringWidthWithString(title, 14), 25 }, 14, Color::rgb(54, 54, 54), title);
    addSubview(m_titleLabel);
    const Rect titleFrame = m_titleLabel->frame();

    // The progress label appears only when the total step count is nonzero; 2 done of 5 shows
    // "(完成度2/5)".
    if (mission->stepCountTotal() != 0) {
        std::string progress = "(完成度" + std::to_string(Values::saturatingInt32(mission->stepCountDone())) + "/"
            + std::to_string(Values::saturatingInt32(mission->stepCountTotal())) + ")";
        m_progressLabel = Label::labelWithFrame({ titleFrame.maxX() + 5, titleFrame.y() + 3, 100, 20 }, 11, Color::rgb(252, 99, 37), progress);
        addSubview(m_progressLabel);
    }

    // The description starts 7 points above the title's bottom (10 + 25 - 7 = 28) and stops 95
    // points short of the right edge, clear of the reward column.
    m_descriptionLabel = Label::labelWithFrame({ 15, titleFrame.maxY() - 7, w - 95, 25 }, 11, Color::rgb(90, 90, 90), Values::shownText(mission->listDescription()));
    addSubview(m_descriptionLabel);

    // The reward sits in a 60-wide column 80 points from the right, with two decimals: 3 shows as
    // "3.00元".
    m_rewardLabel = Label::labelWithFrame({ w - 80, 7, 60, 25 }, 14, Color::rgb(252, 99, 37), Values::format("%.2f元", mission->lijin()));
    m_rewardLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_rewardLabel);

    const Rect rewardFrame = m_rewardLabel->frame();
    // The button sits directly under the reward label, at y 7 + 25 = 32.
    m_button = std::make_shared<MyClickButton>(ButtonType::Custom, Rect { rewardFrame.x(), rewardFrame.maxY(), 65, 20 });
    m_button->setBackgroundColor(Color::rgb(29, 184, 154));
    m_button->setTitle("查看详情");
    m_button->setFont(Font::systemFont(12));
    m_button->setMission(mission);
    // The button lives in this row: it never outlasts it.
    m_button->addTarget([this](Control& sender) { click(static_cast<MyClickButton&>(sender)); }, ControlEvent::TouchUpInside);
    addSubview(m_button);
}

void SigleMissionView::click(MyClickButton& sender)
{
    // A delegate that has gone away makes the tap do nothing.
    if (auto target = m_delegate.lock())
        target->didSelectedWithMission(sender.mission());
}
