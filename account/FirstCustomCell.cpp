/*
 * Builds the header cell once, in its constructor: three captions across the top, three value
 * labels under them, and a one-point line image along the bottom edge. Nothing here fills in the
 * values; callers reach those labels through the accessors.
 */
#include "account/FirstCustomCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

std::shared_ptr<Label> columnLabel(double width, int column, double centreY, double fontSize)
{
    auto label = std::make_shared<Label>(Rect { 0, 0, width / 3, 30 });
    // Each column is a third of the width, centred on its middle: on a 320-point screen the
    // centres fall at about 53, 160 and 267.
    label->setCenter({ width / 6 + column * width / 3, centreY });
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(Color::rgb(54, 54, 54));
    return label;
}

}

FirstCustomCell::FirstCustomCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    double width = Screen::mainBounds().width();
    const char* captions[] = { "当前礼金", "当前好友", "今日收益" };
    for (int column = 0; column < 3; ++column) {
        auto caption = columnLabel(width, column, 30, 15);
        caption->setText(captions[column]);
        contentView()->addSubview(caption);
    }
    m_lijinLabel = columnLabel(width, 0, 60, 17);
    m_friendLabel = columnLabel(width, 1, 60, 17);
    m_moneyLabel = columnLabel(width, 2, 60, 17);
    contentView()->addSubview(m_lijinLabel);
    contentView()->addSubview(m_friendLabel);
    contentView()->addSubview(m_moneyLabel);

    // The line sits at y 79, the last point of the 80-point row.
    auto line = std::make_shared<ImageView>(Rect { 0, rowHeight - 1, width, 1 });
    line->setImage(Image::named("person_12-13"));
    contentView()->addSubview(line);
}
