#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class ButtonType { Custom, System };

// A control with a title, an image and a background image for each state. A value
// missing for the current state falls back to the normal state's. The background
// image fills the bounds; the image and the title sit side by side in the middle,
// moved by their edge insets.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    Button(ButtonType type, const Rect& frame);
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

    ButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlState) const;
    void setTitleColor(std::optional<Color>, ControlState state = ControlState::Normal);
    std::optional<Color> titleColorForState(ControlState) const;
    void setImage(ImagePtr, ControlState state = ControlState::Normal);
    ImagePtr imageForState(ControlState) const;
    void setBackgroundImage(ImagePtr, ControlState state = ControlState::Normal);
    ImagePtr backgroundImageForState(ControlState) const;

    // What shows in the current state.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    ImagePtr currentImage() const;
    ImagePtr currentBackgroundImage() const;

    // The label and image view that show the title and image (subviews of the button).
    Label& titleLabel() { return *m_titleLabel; }
    ImageView& imageView() { return *m_imageView; }
    const Font& font() const { return m_titleLabel->font(); }
    void setFont(const Font& font) { m_titleLabel->setFont(font); setNeedsLayout(); }

    const EdgeInsets& imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets) { m_imageInsets = insets; setNeedsLayout(); }
    const EdgeInsets& titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets) { m_titleInsets = insets; setNeedsLayout(); }
    const EdgeInsets& contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets) { m_contentInsets = insets; setNeedsLayout(); }

    void setEnabled(bool) override;
    void setHighlighted(bool) override;
    void setSelected(bool) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size) const override;
    void draw(Painter&) override;
    std::string debugDescription() const override;

private:
    void refresh();
    template<typename T>
    static std::optional<T> lookup(const std::map<ControlState, T>&, ControlState);

    ButtonType m_type;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color> m_titleColors;
    std::map<ControlState, ImagePtr> m_images;
    std::map<ControlState, ImagePtr> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    EdgeInsets m_imageInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_contentInsets;
};

}
