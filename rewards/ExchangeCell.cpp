/*
 * Lays out a payout row with fixed frames: a 41-point icon at the left, the name label above the
 * state label at x 60, and the time label at x 190. Text is left empty here; the records
 * controller fills it in for each row.
 */
#include "rewards/ExchangeCell.h"

#include "platform/ui/Image.h"

using namespace platform;

ExchangeCell::ExchangeCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    m_headImgView = std::make_shared<ImageView>(Rect { 15, 12, 41, 41 });
    m_headImgView->setImage(Image::named("exhangeResult"));
    contentView()->addSubview(m_headImgView);

    m_nameLabel = Label::labelWithFrame({ 60, 8, 130, 25 }, 14, Color::rgb(54, 54, 54));
    contentView()->addSubview(m_nameLabel);
    m_resultLabel = Label::labelWithFrame({ 60, 30, 150, 25 }, 12, Color::rgb(120, 120, 120));
    contentView()->addSubview(m_resultLabel);
    m_timeLabel = Label::labelWithFrame({ 190, 10, 100, 25 }, 11, Color::rgb(120, 120, 120));
    contentView()->addSubview(m_timeLabel);
}
