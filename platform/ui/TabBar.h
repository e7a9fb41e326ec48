#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// One item's place in the tab bar: its image above its title.
class TabBarButton : public Control {
public:
    TabBarButton();
    void show(const TabBarItem& item, bool selected, const Color& tint, const Color& unselectedTint);
    Label& titleLabel() { return *m_title; }
    ImageView& imageView() { return *m_image; }
    void layoutSubviews() override;
    std::string debugDescription() const override;

private:
    std::shared_ptr<ImageView> m_image;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_badge;
};

// The bar along the bottom of a tab bar controller, 49 points high: one button per item,
// the selected one in the tint colour (template images tinted; images drawn in their
// own colours stay as they are).
class TabBar : public View {
public:
    static constexpr double height = 49;
    TabBar();

    const std::optional<Color>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> c) { m_barTintColor = c; }
    // The selected item's colour is the view's tint colour.
    const Color& unselectedItemTintColor() const { return m_unselectedTint; }
    void setUnselectedItemTintColor(const Color& c) { m_unselectedTint = c; }

    void setItems(std::vector<TabBarItem*> items);
    std::size_t selectedIndex() const { return m_selected; }
    void setSelectedIndex(std::size_t index);
    // Called with the index of a tapped button.
    void setSelectionHandler(std::function<void(std::size_t)> handler) { m_onSelect = std::move(handler); }
    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return m_buttons; }
    void refresh();

    void layoutSubviews() override;
    void draw(Painter&) override;

private:
    std::vector<TabBarItem*> m_items;
    std::vector<std::shared_ptr<TabBarButton>> m_buttons;
    std::size_t m_selected { 0 };
    std::optional<Color> m_barTintColor;
    Color m_unselectedTint = Color::gray(0.57);
    std::function<void(std::size_t)> m_onSelect;
};

}
