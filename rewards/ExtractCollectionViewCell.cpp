/*
 * Lays out a goods tile: the picture fills the width above a stripHeight strip, with the title in
 * the strip's left 100 points and the right-aligned price in its last 50. For a 150 by 180 tile
 * the picture is 150 by 150 and the strip starts at y 150.
 */
#include "rewards/ExtractCollectionViewCell.h"

using namespace platform;

ExtractCollectionViewCell::ExtractCollectionViewCell(const Rect& frame)
    : CollectionViewCell(frame)
{
    double w = frame.width();
    double h = frame.height();
    setBackgroundColor(Color::white());

    m_collectImageView = std::make_shared<ImageView>(Rect { 0, 0, w, h - stripHeight });
    contentView()->addSubview(m_collectImageView);

    m_titleLabel = std::make_shared<Label>(Rect { 0, h - stripHeight, 100, stripHeight });
    m_titleLabel->setFont(Font::systemFont(12));
    m_titleLabel->setTextColor(Color::rgb(54, 54, 54));
    contentView()->addSubview(m_titleLabel);

    m_priceLabel = std::make_shared<Label>(Rect { w - 50, h - stripHeight, 50, stripHeight });
    m_priceLabel->setFont(Font::systemFont(12));
    m_priceLabel->setTextColor(Color::rgb(0, 173, 138));
    m_priceLabel->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(m_priceLabel);
}
