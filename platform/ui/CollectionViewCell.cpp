/*
 * Item base view whose content view fills the cell; layoutSubviews keeps it that size, and
 * prepareForReuse clears the selection and highlight state left by the previous item.
 */
#include "platform/ui/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : View(frame)
{
    m_contentView = std::make_shared<View>(bounds());
    addSubview(m_contentView);
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    m_contentView->setFrame(bounds());
}

std::string CollectionViewCell::debugDescription() const
{
    std::string text = View::debugDescription();
    // The reuse identifier is appended only for cells made through a registered factory.
    if (!m_reuseIdentifier.empty())
        text += " reuse='" + m_reuseIdentifier + "'";
    return text;
}

}
