/*
 * Keeps per-state titles, title colours, images and background images in maps, and resolves them
 * for the control's current state through lookup. Every setter and every state change calls
 * refresh, which pushes the resolved title, colour and image into the label and image view, hides
 * whichever is empty and requests layout. layoutSubviews then centres the image and title side by
 * side within the content insets. The background image is not a subview; draw paints it over the
 * bounds.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Painter.h"

#include <algorithm>

namespace platform {

Button::Button(ButtonType type)
    : m_type(type)
    , m_titleLabel(std::make_shared<Label>())
    , m_imageView(std::make_shared<ImageView>())
{
    m_titleLabel->setFont(Font::systemFont(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_imageView->setContentMode(ContentMode::Center);
    addSubview(m_imageView);
    // The label is added after the image view, so it sits above it.
    addSubview(m_titleLabel);
    refresh();
}

Button::Button(ButtonType type, const Rect& frame)
    : Button(type)
{
    setFrame(frame);
}

template<typename T>
std::optional<T> Button::lookup(const std::map<ControlState, T>& values, ControlState state)
{
    // Resolution order is the exact state, then Selected when the state is both selected and
    // highlighted, then Normal, else nothing. For example, Selected|Highlighted with only Selected
    // and Normal set yields the Selected value; a disabled state with only Normal set yields
    // Normal.
    if (auto it = values.find(state); it != values.end())
        return it->second;
    // Selected and highlighted together fall back to selected before normal.
    if ((state & ControlState::Selected) && (state & ControlState::Highlighted))
        if (auto it = values.find(ControlState::Selected); it != values.end())
            return it->second;
    if (auto it = values.find(ControlState::Normal); it != values.end())
        return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    // Passing nullopt erases the entry, so that state falls back through lookup again.
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
    refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const
{
    return lookup(m_titles, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
    refresh();
}

std::optional<Color> Button::titleColorForState(ControlState state) const
{
    return lookup(m_titleColors, state);
}

void Button::setImage(ImagePtr image, ControlState state)
{
    if (image)
        m_images[state] = std::move(image);
    else
        m_images.erase(state);
    refresh();
}

ImagePtr Button::imageForState(ControlState state) const
{
    // value_or(nullptr) turns a missing entry into a null image.
    return lookup(m_images, state).value_or(nullptr);
}

void Button::setBackgroundImage(ImagePtr image, ControlState state)
{
    if (image)
        m_backgroundImages[state] = std::move(image);
    else
        m_backgroundImages.erase(state);
    refresh();
}

ImagePtr Button::backgroundImageForState(ControlState state) const
{
    return lookup(m_backgroundImages, state).value_or(nullptr);
}

std::string Button::currentTitle() const
{
    return titleForState(state()).value_or("");
}

Color Button::currentTitleColor() const
{
    // An explicit colour for the state wins. System buttons then use half-alpha grey when
    // disabled, and the tint otherwise. When highlighted, the tint's alpha is cut to a fifth, so
    // an opaque tint becomes 0.2. Other button types use white.
    if (auto color = titleColorForState(state()))
        return *color;
    if (m_type == ButtonType::System) {
        if (!isEnabled())
            return Color::gray(0.5, 0.5);
        Color tint = tintColor();
        return isHighlighted() ? tint.withAlpha(tint.alpha * 0.2) : tint;
    }
    return Color::white();
}

ImagePtr Button::currentImage() const
{
    return imageForState(state());
}

ImagePtr Button::currentBackgroundImage() const
{
    return backgroundImageForState(state());
}

void Button::refresh()
{
    m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    // An empty title hides the label, and layout gives it no size.
    m_titleLabel->setHidden(m_titleLabel->text().empty());
    ImagePtr image = currentImage();
    // Only images left in Automatic mode are turned into templates; images with an explicit
    // rendering mode keep it.
    if (image && m_type == ButtonType::System && image->renderingMode() == ImageRenderingMode::Automatic)
        image = image->withRenderingMode(ImageRenderingMode::AlwaysTemplate); // system buttons tint their images
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    setNeedsLayout();
}

void Button::setEnabled(bool enabled)
{
    // Each state setter runs the Control change first, so refresh resolves against the new state.
    Control::setEnabled(enabled);
    refresh();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    refresh();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    refresh();
}

void Button::layoutSubviews()
{
    // The system title colour follows the tint, which may come from a new superview.
    m_titleLabel->setTextColor(currentTitleColor());
    Rect content = m_contentInsets.apply(bounds());
    Size imageSize = m_imageView->image() ? m_imageView->image()->size() : Size {};
    Size titleSize = m_titleLabel->text().empty() ? Size {} : m_titleLabel->sizeThatFits({ 0, 0 });
    // The title is narrowed to the content width left after the image, never below 0, and cut to
    // the content height. With content width 100, an image 20 wide and a title 50 wide, the pair
    // spans 70 from midX - 35: the image at x, the title at x + 20.
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));
    titleSize.height = std::min(titleSize.height, content.height());
    double total = imageSize.width + titleSize.width;
    double x = content.midX() - total / 2;
    // Insets only move a part, by half the difference of opposite sides: left 10 and right 0 shift
    // it 5 to the right without changing its size.
    auto shift = [](const EdgeInsets& insets) { return Point { (insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2 }; };
    Point imageShift = shift(m_imageInsets);
    Point titleShift = shift(m_titleInsets);
    m_imageView->setFrame({ x + imageShift.x, content.midY() - imageSize.height / 2 + imageShift.y, imageSize.width, imageSize.height });
    m_titleLabel->setFrame({ x + imageSize.width + titleShift.x, content.midY() - titleSize.height / 2 + titleShift.y, titleSize.width, titleSize.height });
}

Size Button::sizeThatFits(Size) const
{
    Size imageSize = m_imageView->image() ? m_imageView->image()->size() : Size {};
    Size titleSize = m_titleLabel->text().empty() ? Size {} : m_titleLabel->sizeThatFits({ 0, 0 });
    Size background = currentBackgroundImage() ? currentBackgroundImage()->size() : Size {};
    double width = imageSize.width + titleSize.width + m_contentInsets.left + m_contentInsets.right;
    double height = std::max(imageSize.height, titleSize.height) + m_contentInsets.top + m_contentInsets.bottom;
    return { std::max(width, background.width), std::max(height, background.height) };
}

void Button::draw(Painter& painter)
{
    // Only the current background image is painted here, stretched over the bounds; the title and
    // image draw as subviews.
    if (auto background = currentBackgroundImage())
        painter.drawImage(*background, bounds());
}

std::string Button::debugDescription() const
{
    std::string text = View::debugDescription();
    if (!currentTitle().empty())
        text += " '" + currentTitle() + "'";
    if (!isEnabled())
        text += " disabled";
    return text;
}

}
