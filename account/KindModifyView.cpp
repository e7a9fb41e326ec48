/*
 * Builds the invitation popup. init creates the view and lays it out once. Every tap on its two
 * buttons goes through click to the delegate, with the button's tag and the field's text, and the
 * view decides nothing itself.
 */
#include "account/KindModifyView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

const Color kBlue = Color::rgb(77, 157, 236);
const Color kGrey = Color::gray(135 / 255.0);
const Color kLine = Color::gray(230 / 255.0);

}

std::shared_ptr<KindModifyView> KindModifyView::init()
{
    auto popup = std::make_shared<KindModifyView>();
    popup->build();
    return popup;
}

void KindModifyView::build()
{
    setBackgroundColor(Color::white());
    setCornerRadius(5);
    setClipsToBounds(true);
    // The popup is 30 points narrower than the screen and 155 points tall. On a 320-point screen
    // it is 290 wide, with the field at y 60, a rule at y 95 and the buttons at y 125.
    setBounds({ 0, 0, Screen::mainBounds().width() - 30, 155 });
    double width = bounds().width();

    auto caption = std::make_shared<Label>();
    caption->setBounds({ 0, 0, 50, 30 });
    caption->setCenter({ width / 2, 20 });
    caption->setTextAlignment(TextAlignment::Center);
    caption->setFont(Font::systemFont(15));
    caption->setTextColor(kBlue);
    caption->setText("邀请码");
    addSubview(caption);

    m_textField = std::make_shared<TextField>();
    m_textField->setBorderStyle(TextBorderStyle::RoundedRect);
    m_textField->setTextColor(kGrey);
    m_textField->setBounds({ 0, 0, 219, 35 });
    m_textField->setCenter({ width / 2, 60 });
    addSubview(m_textField);

    auto line = std::make_shared<View>(Rect { 0, 95, width, 0.7 });
    line->setBackgroundColor(kLine);
    addSubview(line);
    auto divider = std::make_shared<View>();
    divider->setBounds({ 0, 0, 1, 30 });
    divider->setCenter({ width / 2, 125 });
    divider->setBackgroundColor(kLine);
    addSubview(divider);

    // The buttons capture the popup weakly, because it owns them and a strong capture would make
    // it own itself.
    auto weak = weakThis<KindModifyView>();
    auto addButton = [&](int tag, const char* title, const Color& colour, double centreX) {
        auto button = std::make_shared<Button>(ButtonType::Custom);
        button->setTag(tag);
        button->setBounds({ 0, 0, 80, 30 });
        button->setCenter({ centreX, 125 });
        button->setTitle(title);
        button->setTitleColor(colour);
        button->addTarget([weak](Control& sender) {
            if (auto self = weak.lock())
                self->click(sender);
        },
            ControlEvent::TouchUpInside);
        addSubview(button);
    };
    addButton(SkipTag, "跳过", kGrey, width / 4);
    // Each button is centred in its half: at x 72.5 and 217.5 on a 290-point popup.
    addButton(ConfirmTag, "确定", kBlue, width * 3 / 4);
}

void KindModifyView::click(Control& button)
{
    // With no live delegate, a tap is dropped silently.
    if (auto listener = delegate())
        listener->didSelectedButtonWith(button.tag(), m_textField->text());
}
