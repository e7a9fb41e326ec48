/*
 * Builds a share row's icon, grey title and bottom line once, then sizes them from the content
 * view's bounds on every layout.
 */
#include "rewards/FriendShareTableCell.h"

#include "platform/ui/Image.h"

using namespace platform;

FriendShareTableCell::FriendShareTableCell(TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier))
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    m_iconView = std::make_shared<ImageView>();
    m_iconView->setContentMode(ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_iconView);
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setFont(Font::systemFont(16));
    m_titleLabel->setTextColor(Color::rgb(102, 102, 102));
    contentView()->addSubview(m_titleLabel);
    m_lineView = std::make_shared<ImageView>(Image::named("friendUpLine"));
    contentView()->addSubview(m_lineView);
}

void FriendShareTableCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    Rect area = contentView()->bounds();
    // The icon is a square 10 points in from top and bottom. A 50-point row gives a 30-point icon
    // at x 20, a title from x 60 to 10 points short of the right edge, and the line at y 49.
    // Clamped at zero so a row under 20 points high gets no negative size.
    double icon = std::max(0.0, area.height() - 20);
    m_iconView->setFrame({ 20, 10, icon, icon });
    m_titleLabel->setFrame({ 30 + icon, 0, std::max(0.0, area.width() - 40 - icon), area.height() });
    m_lineView->setFrame({ 0, area.height() - 1, area.width(), 1 });
}
