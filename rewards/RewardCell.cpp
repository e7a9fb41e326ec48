/*
 * Builds the cell's views once, in the constructor, sized by the screen's width: a picture inset
 * by 5 points, with a translucent strip over its bottom 20 points (y 110 to 130) that holds the
 * task's text on the left and the reward on the right.
 */
#include "rewards/RewardCell.h"

#include "platform/ui/Screen.h"

using namespace platform;

RewardCell::RewardCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    double W = Screen::mainBounds().width();

    m_customImgView = std::make_shared<ImageView>(Rect { 5, 5, W - 10, 130 });
    m_customImgView->setUserInteractionEnabled(true);
    contentView()->addSubview(m_customImgView);

    auto strip = std::make_shared<View>(Rect { 0, 110, W - 10, 20 });
    strip->setBackgroundColor(Color::rgb(50, 50, 50, 0.6));
    m_customImgView->addSubview(strip);

    m_detailLabe = std::make_shared<Label>(Rect { 5, 110, W - 80, 20 });
    m_detailLabe->setBackgroundColor(Color::clear());
    m_detailLabe->setTextColor(Color::white());
    m_detailLabe->setFont(Font::systemFont(13));
    m_detailLabe->setNumberOfLines(0);
    m_customImgView->addSubview(m_detailLabe);

    // The reward is right-aligned and ends 15 points short of the picture's right edge, at W − 15.
    m_moneyLabel = std::make_shared<Label>(Rect { W - 80, 110, 65, 20 });
    m_moneyLabel->setTextAlignment(TextAlignment::Right);
    m_moneyLabel->setTextColor(Color::rgb(23, 176, 138));
    m_moneyLabel->setFont(Font::systemFont(14));
    m_customImgView->addSubview(m_moneyLabel);
}
