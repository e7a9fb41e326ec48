#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class BarButtonItemStyle { Plain, Bordered, Done };

// A button of a navigation bar: a custom view placed as it is, or a title or image
// that the bar shows as a button in its item tint and that calls the action.
class BarButtonItem {
public:
    using Action = std::function<void()>;
    explicit BarButtonItem(std::shared_ptr<View> customView);
    BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
    BarButtonItem(ImagePtr image, BarButtonItemStyle style, Action action);

    const std::shared_ptr<View>& customView() const { return m_customView; }
    const std::string& title() const { return m_title; }
    const ImagePtr& image() const { return m_image; }
    BarButtonItemStyle style() const { return m_style; }
    const Action& action() const { return *m_action; }
    void setAction(Action action) { *m_action = std::move(action); }
    const std::optional<Color>& tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<Color> c) { m_tintColor = c; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The view the bar shows: the custom view, or a button made on first use.
    std::shared_ptr<View> view();

private:
    std::shared_ptr<View> m_customView;
    std::shared_ptr<View> m_button;
    std::string m_title;
    ImagePtr m_image;
    BarButtonItemStyle m_style { BarButtonItemStyle::Plain };
    // Shared with the button made for the item, which may outlive the item on screen.
    std::shared_ptr<Action> m_action = std::make_shared<Action>();
    std::optional<Color> m_tintColor;
    bool m_enabled { true };
};

// What a screen shows in the navigation bar while it is on top: a title or a title
// view, and the left and right items.
class NavigationItem {
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); changed(); }
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view) { m_titleView = std::move(view); changed(); }
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { m_left = std::move(item); changed(); }
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { m_right = std::move(item); changed(); }
    // What the back button of the screen pushed above this one shows (its title), when
    // that screen has no left item of its own.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { m_back = std::move(item); changed(); }
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides) { m_hidesBackButton = hides; changed(); }

    // The bar that shows this item listens here.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void changed()
    {
        if (m_onChange)
            m_onChange();
    }
    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    std::shared_ptr<BarButtonItem> m_back;
    bool m_hidesBackButton { false };
    std::function<void()> m_onChange;
};

// A screen's entry in the tab bar.
class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, ImagePtr image, ImagePtr selectedImage)
        : m_title(std::move(title))
        , m_image(std::move(image))
        , m_selectedImage(std::move(selectedImage))
    {
    }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const ImagePtr& image() const { return m_image; }
    void setImage(ImagePtr image) { m_image = std::move(image); }
    // Falls back to the image when not set.
    const ImagePtr& selectedImage() const { return m_selectedImage ? m_selectedImage : m_image; }
    void setSelectedImage(ImagePtr image) { m_selectedImage = std::move(image); }
    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    void setBadgeValue(std::optional<std::string> value) { m_badgeValue = std::move(value); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    std::string m_title;
    ImagePtr m_image;
    ImagePtr m_selectedImage;
    std::optional<std::string> m_badgeValue;
    int m_tag { 0 };
};

}
