/*
 * Builds the view a bar shows for an item. A custom view is returned as given; otherwise a system
 * button is made once from the title, image, style, tint and enabled state, then cached. Tint or
 * enabled changes made after the first view() call do not reach the cached button. Only the action
 * does, because the button's handler reads the shared action slot.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

namespace platform {

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : m_customView(std::move(customView))
{
}

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : m_title(std::move(title))
    , m_style(style)
{
    *m_action = std::move(action);
}

BarButtonItem::BarButtonItem(ImagePtr image, BarButtonItemStyle style, Action action)
    : m_image(std::move(image))
    , m_style(style)
{
    *m_action = std::move(action);
}

std::shared_ptr<View> BarButtonItem::view()
{
    if (m_customView)
        return m_customView;
    if (!m_button) {
        auto button = std::make_shared<Button>(ButtonType::System);
        if (!m_title.empty())
            button->setTitle(m_title);
        if (m_image)
            button->setImage(m_image);
        // Done items get the bold 17-point font; the other styles get the regular one.
        button->setFont(m_style == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
        if (m_tintColor)
            button->setTintColor(m_tintColor);
        button->setEnabled(m_enabled);
        // Looked up at tap time, so a later setAction counts.
        button->addTarget([action = m_action](Control&) {
            if (auto run = *action)
                run();
        }, ControlEvent::TouchUpInside);
        Size fit = button->sizeThatFits({});
        // The button is the fitted width plus 8 wide, never narrower than 30, and always 30 tall.
        button->setFrame({ 0, 0, std::max(fit.width + 8, 30.0), 30 });
        m_button = button;
    }
    return m_button;
}

}
