/*
 * Builds a points row of three centred labels in equal thirds of the screen width. It draws two
 * thin vertical dividers at one third and two thirds. The caption bar calls the same static
 * routine.
 */
#include "account/MoneyCell.h"

#include "platform/ui/Screen.h"

using namespace platform;

MoneyCell::MoneyCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    double width = Screen::mainBounds().width();
    std::shared_ptr<Label>* columns[] = { &m_taskLabel, &m_numLabel, &m_timeLabel };
    for (int column = 0; column < 3; ++column) {
        auto label = std::make_shared<Label>(Rect { 0, 0, width / 3 - 10, 40 });
        // A centre y of 20 with height 40 fills the top of a row whose height is set to 45.
        label->setCenter({ width / 6 + column * width / 3, 20 });
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::rgb(80, 80, 80));
        contentView()->addSubview(label);
        *columns[column] = std::move(label);
    }
}

void MoneyCell::draw(Painter& painter)
{
    drawColumnLines(painter, bounds());
}

void MoneyCell::drawColumnLines(Painter& painter, const Rect& rect)
{
    StrokeStyle line;
    line.color = Color::rgb(30, 30, 30);
    line.lineWidth = 0.2;
    // Example: a rect at x 0 and 360 wide gets lines at x 120 and 240, from its top to its maxY.
    for (double x : { rect.width() / 3, rect.width() * 2 / 3 })
        painter.strokeLine({ rect.x() + x, rect.y() }, { rect.x() + x, rect.maxY() }, line);
}
