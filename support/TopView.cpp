/*
 * Lays out two tab buttons, tagged 1 and 2, each half the screen wide, with a thin divider between
 * them; the first starts selected. A tap reaches buttonClick through the button's superview, which
 * recolours both tags and passes the tapped tag to the selectedBtnIndex callback. draw strokes the
 * bottom line.
 */
#include "support/TopView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

using namespace platform;

TopView::TopView(const Rect& frame, const std::vector<std::string>& topTitleArray)
    : View(frame)
{
    setBackgroundColor(Color::white());
    double screenWidth = Screen::mainBounds().width();
    double height = frame.height();
    for (int index = 0; index < 2; ++index) {
        auto button = Button::buttonWithType(ButtonType::Custom);
        button->setTag(index + 1);
        button->setBounds({ 0, 0, screenWidth / 2, height });
        // Centres at a quarter and three quarters of the screen width: 93.75 and 281.25 on a
        // 375-point screen.
        button->setCenter({ screenWidth * 0.25 + index * screenWidth * 0.5, height / 2 });
        // A title missing from the array leaves that button blank instead of reading past the
        // vector.
        if (static_cast<std::size_t>(index) < topTitleArray.size())
            button->setTitle(topTitleArray[static_cast<std::size_t>(index)]);
        button->setFont(Font::systemFont(15));
        button->setTitleColor(index == 0 ? selectedColor() : normalColor());
        // The bar owns its buttons; a button that outlives the bar finds no superview.
        button->addTarget(
            [](Control& sender) {
                if (auto* bar = dynamic_cast<TopView*>(sender.superview()))
                    bar->buttonClick(static_cast<Button&>(sender));
            },
            ControlEvent::TouchUpInside);
        addSubview(button);
    }
    auto divider = std::make_shared<View>(Rect { 0, 0, 0.5, height - 20 });
    divider->setBackgroundColor(Color::rgb(180, 180, 180));
    divider->setCenter(bounds().center());
    addSubview(divider);
}

void TopView::buttonClick(Button& button)
{
    // The buttons are found by tag, so no other subview may use tags 1 or 2.
    for (int tag = 1; tag <= 2; ++tag) {
        if (auto other = std::dynamic_pointer_cast<Button>(viewWithTag(tag)))
            other->setTitleColor(other.get() == &button ? selectedColor() : normalColor());
    }
    if (m_selectedBtnIndex)
        m_selectedBtnIndex(button.tag());
}

void TopView::draw(Painter& painter)
{
    StrokeStyle style;
    style.color = Color::rgb(30, 30, 30);
    style.lineWidth = 0.2;
    double y = bounds().height();
    painter.strokeLine({ 0, y }, { Screen::mainBounds().width(), y }, style);
}
