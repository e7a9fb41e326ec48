/*
 * Builds the update prompt card. initWithFrame sets the frame, then build sizes the card to the
 * update text and adds a title, a caption, the text, a separator and one or two buttons, and a
 * pop-in animation starts. A tap on any button goes through click to m_selectedBtn with the
 * button's tag: 1 for 取消, 2 for 确定.
 */
#include "app/CheckVersionView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/MyTool.h"
#include "support/PopInAnimation.h"

using namespace platform;

namespace {

const Color kLineColour = Color::gray(230 / 255.0);
const Color kConfirmColour = Color::rgb(77, 157, 236);

}

std::shared_ptr<CheckVersionView> CheckVersionView::initWithFrame(const Rect& frame, const std::string& newVersionString, int updateStyle)
{
    auto card = std::make_shared<CheckVersionView>();
    card->setFrame(frame);
    card->build(newVersionString, updateStyle);
    PopInAnimation::start(*card);
    return card;
}

void CheckVersionView::build(const std::string& text, int style)
{
    double screenWidth = Screen::mainBounds().width();
    setBackgroundColor(Color::white());
    setCornerRadius(5);
    setClipsToBounds(true);

    // The card grows to the text; its centre stays where the frame put it.
    double textHeight = MyTool::stringHeightWithString(text, 13, screenWidth - 120);
    // The width and height come from the screen and the text, not from the frame. Example: a
    // 320-point screen gives a 240-wide card with text measured 200 wide, and 52 points of text
    // make it 212 tall. The extra 160 holds the title, the caption and the button row.
    setBounds({ 0, 0, screenWidth - 80, textHeight + 160 });
    double width = bounds().width();
    double height = bounds().height();

    auto title = std::make_shared<Label>();
    title->setFont(Font::named("Helvetica-Bold", 20));
    title->setTextColor(Color::black());
    title->setTextAlignment(TextAlignment::Center);
    title->setText("发现新版本");
    title->setBounds({ 0, 0, 150, 30 });
    // The title is centred 30 points down, so its bottom is at 45; the caption then starts at 55
    // and the text at 85.
    title->setCenter({ width / 2, 30 });
    addSubview(title);
    double titleBottom = title->frame().maxY();

    auto caption = std::make_shared<Label>(Rect { 20, titleBottom + 10, 100, 25 });
    caption->setFont(Font::systemFont(15));
    caption->setTextColor(Color::gray(20 / 255.0));
    caption->setText("更新内容为:");
    addSubview(caption);

    auto details = std::make_shared<Label>(Rect { 20, titleBottom + 40, screenWidth - 120, textHeight });
    details->setFont(Font::systemFont(13));
    details->setTextColor(Color::gray(90 / 255.0));
    details->setNumberOfLines(0);
    details->setText(text);
    addSubview(details);

    // The separator sits 55 points above the bottom, over a button row whose centres are 25 points
    // above the bottom.
    auto separator = std::make_shared<View>(Rect { 0, height - 55, width, 1 });
    separator->setBackgroundColor(kLineColour);
    addSubview(separator);

    // The buttons hold the card only weakly, so they do not keep a removed card alive.
    auto weak = weakThis<CheckVersionView>();
    auto addButton = [&](const char* buttonTitle, int tag, double centreX, const Color& colour) {
        auto button = std::make_shared<Button>(ButtonType::Custom);
        button->setBounds({ 0, 0, 80, 30 });
        button->setCenter({ centreX, height - 25 });
        button->setTitle(buttonTitle);
        button->setTitleColor(colour);
        button->setTag(tag);
        // A tap after the card is gone does nothing.
        button->addTarget([weak](Control& sender) {
            if (auto self = weak.lock())
                self->click(sender);
        },
            ControlEvent::TouchUpInside);
        addSubview(button);
    };
    // Style 1 gets a single centred 确定. Any other style gets 取消 and 确定 centred at the quarter
    // points, with a divider at the middle.
    if (style == 1) {
        addButton("确定", 2, width / 2, kConfirmColour);
    } else {
        addButton("取消", 1, width / 4, Color::gray(135 / 255.0));
        addButton("确定", 2, width * 3 / 4, kConfirmColour);
        auto divider = std::make_shared<View>();
        divider->setBounds({ 0, 0, 1, 30 });
        divider->setCenter({ width / 2, height - 25 });
        divider->setBackgroundColor(kLineColour);
        addSubview(divider);
    }
}

void CheckVersionView::click(Control& button)
{
    // Every tap logs the button's tag before the callback runs.
    Log::write(std::to_string(button.tag()));
    // The callback may remove this card; keep it for the length of the call.
    auto protector = sharedView();
    // Nothing happens when no callback is set.
    if (auto callback = m_selectedBtn)
        callback(button.tag());
}
