/*
 * Lays out a fixed entry row: icon, title label and right-aligned note, all vertically centred at
 * half of rowHeight, with a one-point divider image along the bottom. The caller fills in text and
 * image through the accessors.
 */
#include "account/SecCustomCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

using namespace platform;

SecCustomCell::SecCustomCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    double width = Screen::mainBounds().width();
    double middle = rowHeight / 2;

    m_cusImgView = std::make_shared<ImageView>(Rect { 0, 0, 15, 15 });
    m_cusImgView->setCenter({ 30, middle });
    contentView()->addSubview(m_cusImgView);

    m_nameLabel = std::make_shared<Label>(Rect { 0, 0, 60, 25 });
    m_nameLabel->setCenter({ 80, middle });
    m_nameLabel->setFont(Font::systemFont(15));
    m_nameLabel->setTextColor(Color::rgb(90, 90, 90));
    contentView()->addSubview(m_nameLabel);

    m_lastLabel = std::make_shared<Label>(Rect { 0, 0, 100, 25 });
    // 100 wide and centred 90 from the right, so the note ends 40 points from the screen edge.
    m_lastLabel->setCenter({ width - 90, middle });
    m_lastLabel->setTextAlignment(TextAlignment::Right);
    m_lastLabel->setFont(Font::systemFont(14));
    m_lastLabel->setTextColor(Color::rgb(90, 90, 90));
    contentView()->addSubview(m_lastLabel);

    auto line = std::make_shared<ImageView>(Rect { 0, rowHeight - 1, width, 1 });
    line->setImage(Image::named("person_12-13"));
    contentView()->addSubview(line);
}
