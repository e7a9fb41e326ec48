/*
 * Builds a white rounded popup for one task and passes its two button taps to a delegate it holds
 * only weakly. The constructor places each label at a fixed position from the task's fields. A
 * missing model becomes an empty MissionList, and the validity line is added only when the task
 * has an end date. The start button carries the task, so btn reports the button's own task. Both
 * handlers hold a shared reference to the popup while the delegate runs.
 */
#include "rewards/DetailMissionView.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "support/MyTool.h"
#include "support/PopInAnimation.h"

#include <string>

using namespace platform;

namespace {

// Dark colour for headings and titles; the grey below is for state, validity and description text.
const Color detailMissionDark = Color::rgb(50, 50, 50);
const Color detailMissionGrey = Color::rgb(90, 90, 90);

}

DetailMissionView::DetailMissionView(const Rect& frame, const std::shared_ptr<MissionList>& missionModel)
    : View(frame)
{
    double w = frame.width();
    double h = frame.height();
    // A null model is swapped for a default MissionList, so every read below works on a real
    // object.
    auto mission = missionModel ? missionModel : std::make_shared<MissionList>();
    setBackgroundColor(Color::white());
    setCornerRadius(5);
    setClipsToBounds(true);

    // The caption keeps a label's own 17-point font.
    auto caption = Label::labelWithFrame({ w / 2 - 40, 15, 80, 30 }, 17, detailMissionDark, "任务详情");
    caption->setTextAlignment(TextAlignment::Center);
    addSubview(caption);

    addSubview(Label::labelWithFrame({ 20, 50, 100, 25 }, 15, detailMissionDark, Values::shownText(mission->title())));

    // A complete() of 0 picks the first text; any other value picks the second.
    m_stateLabel = Label::labelWithFrame({ 20, 73, 80, 20 }, 13, detailMissionGrey, mission->complete() == 0 ? "未完成" : "已完成");
    addSubview(m_stateLabel);

    // Without an end date m_validityLabel stays null, and the description still starts at y 148.
    if (!MyTool::isEmpty(mission->timeEnd())) {
        m_validityLabel = Label::labelWithFrame({ 20, 91, w - 40, 20 }, 13, detailMissionGrey, "有效期至:" + validityText(Values::shownText(mission->timeEnd())));
        addSubview(m_validityLabel);
    }

    addSubview(Label::labelWithFrame({ 20, 123, 100, 25 }, 15, detailMissionDark, "任务说明:"));

    std::string description = Values::shownText(mission->listDescription());
    // The label's height is measured from the description at the label's width. Zero lines lets
    // the text wrap to that height.
    m_descriptionLabel = Label::labelWithFrame({ 20, 148, w - 40, MyTool::stringHeightWithString(description, 14, w - 40) }, 13, detailMissionGrey, description);
    m_descriptionLabel->setNumberOfLines(0);
    addSubview(m_descriptionLabel);

    // The bottom edge sits 22.5 points above the popup's bottom: for h 300, y is 242.5 and the
    // bottom is 277.5.
    m_startButton = std::make_shared<MyClickButton>(ButtonType::Custom, Rect { 20, h - 40 - 17.5, w - 40, 35 });
    m_startButton->setTitle(Values::shownText(mission->buttonWord()));
    m_startButton->setTitleColor(Color::white());
    m_startButton->setBackgroundColor(Color::rgb(251, 135, 17));
    m_startButton->setCornerRadius(5);
    m_startButton->setClipsToBounds(true);
    m_startButton->setMission(mission);
    // The buttons live in this popup: they never outlast it.
    m_startButton->addTarget([this](Control& sender) { btn(static_cast<MyClickButton&>(sender)); }, ControlEvent::TouchUpInside);
    addSubview(m_startButton);

    // The close button's right edge is 4 points inside the popup (x w-26, width 22).
    m_closeButton = std::make_shared<Button>(ButtonType::Custom, Rect { w - 26, 4, 22, 20 });
    m_closeButton->setBackgroundImage(Image::named("cancelBtn"));
    m_closeButton->addTarget([this](Control& sender) { cancelBtn(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    addSubview(m_closeButton);

    // The pop-in starts only after every subview is in place.
    PopInAnimation::start(*this);
}

std::string DetailMissionView::validityText(const std::string& timeEnd)
{
    // A text shorter than 10 by Text's length is shown whole.
    if (Text::length(timeEnd) < 10)
        return timeEnd;
    // Takes 5 characters from index 5, which is the "MM-dd" part of a "yyyy-MM-dd..." text.
    return Text::substring(timeEnd, 5, 5);
}

void DetailMissionView::btn(MyClickButton& sender)
{
    // The delegate takes this popup off the window, which may release it.
    auto protector = sharedView();
    // The task comes from the sender, so the delegate gets whatever task the button holds.
    auto mission = sender.mission();
    // With the delegate gone, the tap does nothing.
    if (auto target = m_delegate.lock())
        target->didSelectStartBtn(mission);
}

void DetailMissionView::cancelBtn(Button&)
{
    auto protector = sharedView();
    if (auto target = m_delegate.lock())
        target->didSelectedCancel();
}
