#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class BarStyle { Default, Black };

struct TitleTextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
};

// The bar at the top of a navigation controller: 64 points from the top of the screen,
// the first 20 being the status bar, on the bar's colour. It shows the top screen's
// navigation item: the title (or title view) in the middle, the left item (or a back
// button) and the right item. Its own tint colours the items' buttons.
class NavigationBar : public View {
public:
    static constexpr double height = 64;
    static constexpr double statusBarHeight = 20;

    NavigationBar();

    const std::optional<Color>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> c) { m_barTintColor = c; refresh(); }
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style) { m_barStyle = style; refresh(); }
    const TitleTextAttributes& titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(TitleTextAttributes a) { m_titleAttributes = std::move(a); refresh(); }
    // Shared by every bar: what a bar's title uses where its own attributes say nothing.
    // Bars take a change when they next refresh.
    static TitleTextAttributes& appearanceTitleTextAttributes();
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on) { m_translucent = on; }

    // What the bar shows now. `back` is set when a back button belongs there; it shows
    // the title of the screen below's back item, else "返回".
    void showItem(NavigationItem* item, std::function<void()> back, std::string backTitle = {});
    void refresh();

    // The views in the bar now (tests).
    std::shared_ptr<View> titleView() const { return m_shownTitle; }
    std::shared_ptr<View> leftView() const { return m_shownLeft; }
    std::shared_ptr<View> rightView() const { return m_shownRight; }

    // The colour the bar is painted in.
    Color backgroundFill() const;
    void layoutSubviews() override;
    void draw(Painter&) override;

private:
    NavigationItem* m_item { nullptr };
    std::function<void()> m_back;
    std::string m_backTitle;
    std::optional<Color> m_barTintColor;
    BarStyle m_barStyle { BarStyle::Default };
    TitleTextAttributes m_titleAttributes;
    bool m_translucent { true };
    std::shared_ptr<View> m_shownTitle;
    std::shared_ptr<View> m_shownLeft;
    std::shared_ptr<View> m_shownRight;
    std::shared_ptr<View> m_backButton;
};

}
