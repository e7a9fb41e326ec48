/*
 * Lays out a bottom bar of equal-width buttons, one per item. setItems rebuilds the buttons and
 * wires each tap to the selection handler with that button's index; refresh copies each item's
 * title, image, badge and colour into its button, and runs after the items change, after the
 * selection changes and after every layout. A null item leaves its button as it was last shown.
 * Each button stacks an image slot 30 points high over a 10-point title, with a red badge to the
 * right of centre.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

TabBarButton::TabBarButton()
    : m_image(std::make_shared<ImageView>())
    , m_title(std::make_shared<Label>())
    , m_badge(std::make_shared<Label>())
{
    m_image->setContentMode(ContentMode::Center);
    m_title->setFont(Font::systemFont(10));
    m_title->setTextAlignment(TextAlignment::Center);
    m_badge->setFont(Font::systemFont(13));
    m_badge->setTextAlignment(TextAlignment::Center);
    m_badge->setTextColor(Color::white());
    m_badge->setBackgroundColor(Color::rgb(255, 59, 48));
    // A radius of 9 is half the badge's 18-point height, giving rounded ends; clipping makes the
    // background follow them.
    m_badge->setCornerRadius(9);
    m_badge->setClipsToBounds(true);
    // Hidden until an item supplies a badge value.
    m_badge->setHidden(true);
    addSubview(m_image);
    addSubview(m_title);
    addSubview(m_badge);
}

void TabBarButton::show(const TabBarItem& item, bool selected, const Color& tint, const Color& unselectedTint)
{
    Color color = selected ? tint : unselectedTint;
    m_title->setText(item.title());
    m_title->setTextColor(color);
    // A missing image leaves the image view empty, and layout then reserves a 30 by 30 slot.
    ImagePtr image = selected ? item.selectedImage() : item.image();
    // Images not marked to keep their own colours are drawn in the item's colour.
    if (image && image->renderingMode() != ImageRenderingMode::AlwaysOriginal)
        image = image->withRenderingMode(ImageRenderingMode::AlwaysTemplate);
    m_image->setImage(image);
    m_image->setTintColor(color);
    // Without a badge value the text is empty and the badge hidden.
    m_badge->setText(item.badgeValue().value_or(""));
    m_badge->setHidden(!item.badgeValue());
    setSelected(selected);
    setNeedsLayout();
}

void TabBarButton::layoutSubviews()
{
    Rect b = bounds();
    // Images are capped at 30 high and the button's width; a 24-high image sits at y 4 + 3 = 7,
    // centred in the slot.
    Size imageSize = m_image->image() ? m_image->image()->size() : Size { 30, 30 };
    imageSize.width = std::min(imageSize.width, b.width());
    imageSize.height = std::min(imageSize.height, 30.0);
    m_image->setFrame({ b.midX() - imageSize.width / 2, 4 + (30 - imageSize.height) / 2, imageSize.width, imageSize.height });
    m_title->setFrame({ 0, 35, b.width(), 12 });
    Size badge = m_badge->sizeThatFits({});
    // At least 18 wide, so one digit shows as a circle; text 20 wide gives 30.
    double badgeWidth = std::max(18.0, badge.width + 10);
    // The left edge sits 6 points right of the button's centre, over the image's corner.
    m_badge->setFrame({ b.midX() + 6, 2, badgeWidth, 18 });
}

std::string TabBarButton::debugDescription() const
{
    return View::debugDescription() + " '" + m_title->text() + "'" + (isSelected() ? " selected" : "");
}

// Placed along the bottom of the screen at full width.
TabBar::TabBar()
    : View(Rect { 0, Screen::mainBounds().height() - height, Screen::mainBounds().width(), height })
{
}

void TabBar::setItems(std::vector<TabBarItem*> items)
{
    // The old buttons leave the bar before new ones are made.
    for (auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    m_items = std::move(items);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto button = std::make_shared<TabBarButton>();
        // The index is captured by value; the handler is looked up at tap time, and the tap does
        // not change the selection itself.
        button->addTarget([this, i](Control&) {
            if (m_onSelect)
                m_onSelect(i);
        }, ControlEvent::TouchUpInside);
        addSubview(button);
        m_buttons.push_back(button);
    }
    // An index past the new items falls back to the first; with no items it stays 0.
    if (m_selected >= m_items.size())
        m_selected = 0;
    setNeedsLayout();
    refresh();
}

void TabBar::setSelectedIndex(std::size_t index)
{
    // No range check: an index past the items leaves no button selected.
    m_selected = index;
    refresh();
}

void TabBar::refresh()
{
    // Stops at the shorter of the two lists.
    for (std::size_t i = 0; i < m_buttons.size() && i < m_items.size(); ++i)
        if (m_items[i])
            m_buttons[i]->show(*m_items[i], i == m_selected, tintColor(), m_unselectedTint);
}

void TabBar::layoutSubviews()
{
    if (m_buttons.empty())
        return;
    // Four buttons on a 320-wide bar are 80 wide each.
    double w = bounds().width() / static_cast<double>(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame({ w * static_cast<double>(i), 0, w, bounds().height() });
    // Refreshing after layout makes the buttons lay out again with their current content.
    refresh();
}

void TabBar::draw(Painter& painter)
{
    // Without a bar tint colour, a light grey fills the bar.
    painter.fillRect(bounds(), m_barTintColor.value_or(Color::gray(0.97)));
    // A half-point grey line centred at y 0.25 lies wholly within the top half-point.
    painter.strokeLine({ 0, 0.25 }, { bounds().width(), 0.25 }, { Color::gray(0.7), 0.5, {} });
}

}
