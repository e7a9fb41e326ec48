/*
 * Builds the logout row: an image-backed button with a red title, inset 30 points from each side
 * of the screen and 42 points tall.
 */
#include "account/ThirdCustomCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

using namespace platform;

ThirdCustomCell::ThirdCustomCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    double width = Screen::mainBounds().width();
    m_exitButton = std::make_shared<Button>(ButtonType::Custom, Rect { 30, 30, width - 60, 42 });
    m_exitButton->setBackgroundImage(Image::named("person_17"));
    m_exitButton->setTitle("退出账号");
    m_exitButton->setTitleColor(Color::rgb(255, 0, 0));
    // With interaction off, touches fall through to the cell, so the row's selection handles the
    // logout.
    m_exitButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_exitButton);
}
