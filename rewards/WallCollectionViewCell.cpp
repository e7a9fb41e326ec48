/*
 * Places the icon, the title and the detail line centred in the tile. The icon's side is a third
 * of the tile's width, and the space the icon and 60 points of labels leave is split evenly above
 * and below.
 */
#include "rewards/WallCollectionViewCell.h"

#include "platform/ui/Screen.h"

using namespace platform;

WallCollectionViewCell::WallCollectionViewCell(const Rect& frame)
    : CollectionViewCell(frame)
{
    double w = frame.width();
    double h = frame.height();
    // The fonts scale with screen width from 320: a 375-wide screen makes the title 13 × 1.17 ≈
    // 15.2.
    double scale = Screen::mainBounds().width() / 320;
    double side = w / 3;
    // In a 120 × 160 tile the side is 40 and the margin (160 - 40 - 60) / 2 = 30. The title then
    // sits at y 80 and the detail at 160 - 30 - 20 = 110.
    double margin = (h - side - 60) / 2;

    m_iconImageView = std::make_shared<ImageView>(Rect { side, margin, side, side });
    contentView()->addSubview(m_iconImageView);

    m_wallLabel = std::make_shared<Label>(Rect { 20, side + margin + 10, w - 40, 20 });
    m_wallLabel->setTextAlignment(TextAlignment::Center);
    m_wallLabel->setFont(Font::systemFont(scale * 13));
    contentView()->addSubview(m_wallLabel);

    m_wallDetailLabel = std::make_shared<Label>(Rect { 5, h - margin - 20, w - 10, 20 });
    m_wallDetailLabel->setTextAlignment(TextAlignment::Center);
    m_wallDetailLabel->setFont(Font::systemFont(scale * 11));
    contentView()->addSubview(m_wallDetailLabel);
}
