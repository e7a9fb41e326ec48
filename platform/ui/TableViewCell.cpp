/*
 * Builds a table row from stacked subviews. A selection background sits at the back. A content
 * view holds lazily created text, detail and image views. A thin separator sits on top, and an
 * optional accessory sits at the right edge. A custom accessory view hides the built-in chevron or
 * checkmark while it is set. layoutSubviews places everything from the current bounds and narrows
 * the content view by the accessory width plus two margins. The owning table pushes the separator
 * style, colour and default inset through setSeparator.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"

namespace platform {

namespace {

// The horizontal gap used around the accessory, the image and the text.
constexpr double sideMargin = 15;
constexpr double separatorThickness = 0.5;

// The chevron of a row that opens another screen.
class DisclosureIndicatorView : public View {
public:
    DisclosureIndicatorView()
        : View(Rect { 0, 0, 8, 13 })
    {
        // Decorations take no touches, so taps reach the cell.
        setUserInteractionEnabled(false);
    }
    void draw(Painter& painter) override
    {
        Path chevron;
        chevron.moveTo({ 1, 1 }).lineTo({ 7, 6.5 }).lineTo({ 1, 12 });
        painter.strokePath(chevron, { Color::rgb(199, 199, 204), 2, {} });
    }
    std::string debugDescription() const override { return "DisclosureIndicator"; }
};

class CheckmarkView : public View {
public:
    CheckmarkView()
        : View(Rect { 0, 0, 14, 11 })
    {
        setUserInteractionEnabled(false);
    }
    void draw(Painter& painter) override
    {
        Path tick;
        tick.moveTo({ 1, 6 }).lineTo({ 5, 10 }).lineTo({ 13, 1 });
        // The tick follows tintColor, while the chevron uses a fixed grey.
        painter.strokePath(tick, { tintColor(), 2, {} });
    }
    std::string debugDescription() const override { return "Checkmark"; }
};

}

// Starts at 320 by 44; the table sets the real frame when it places the cell.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect { 0, 0, 320, 44 })
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_style(style)
{
    setBackgroundColor(Color::white());
    m_selectedBackground = std::make_shared<View>();
    m_selectedBackground->setBackgroundColor(Color::rgb(217, 217, 217));
    m_selectedBackground->setHidden(true);
    m_selectedBackground->setUserInteractionEnabled(false);
    // The background is added first so it stays behind the content view; the separator, added
    // last, draws over both.
    addSubview(m_selectedBackground);
    m_contentView = std::make_shared<View>(bounds());
    addSubview(m_contentView);
    m_separatorView = std::make_shared<View>();
    m_separatorView->setHidden(true);
    m_separatorView->setUserInteractionEnabled(false);
    addSubview(m_separatorView);
}

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setFont(Font::systemFont(m_style == TableViewCellStyle::Default ? 18 : 16));
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    // The Default style has no detail label, so callers get nullptr.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = std::make_shared<Label>();
        // Subtitle uses a 12-point black line under the title; the other styles use a 16-point
        // grey, right-aligned label on the title's line.
        m_detailTextLabel->setFont(Font::systemFont(m_style == TableViewCellStyle::Subtitle ? 12 : 16));
        m_detailTextLabel->setTextColor(m_style == TableViewCellStyle::Subtitle ? Color::black() : Color::rgb(142, 142, 147));
        if (m_style != TableViewCellStyle::Subtitle)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        m_contentView->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // Setting the same type again keeps the existing view.
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    if (m_builtInAccessory)
        m_builtInAccessory->removeFromSuperview();
    m_builtInAccessory = nullptr;
    if (type == TableViewCellAccessoryType::DisclosureIndicator)
        m_builtInAccessory = std::make_shared<DisclosureIndicatorView>();
    else if (type == TableViewCellAccessoryType::Checkmark)
        m_builtInAccessory = std::make_shared<CheckmarkView>();
    // While a custom view is set, the built-in one is created but kept off screen.
    if (m_builtInAccessory && !m_accessoryView)
        addSubview(m_builtInAccessory);
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView) {
        if (m_builtInAccessory)
            m_builtInAccessory->removeFromSuperview();
        addSubview(m_accessoryView);
    } else if (m_builtInAccessory) {
        // Clearing the custom view brings the built-in accessory back.
        addSubview(m_builtInAccessory);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    updateSelectionLook();
}

void TableViewCell::updateSelectionLook()
{
    // Highlight and selection share one look. A selected cell with style None keeps the background
    // hidden.
    bool shows = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    m_selectedBackground->setHidden(!shows);
}

void TableViewCell::prepareForReuse()
{
    // A recycled cell loses its previous row's state; the table sets selection again for the new
    // row.
    m_selected = false;
    m_highlighted = false;
    updateSelectionLook();
}

Rect TableViewCell::separatorFrame() const
{
    // In a 320 by 44 cell with left inset 15, the line is at 15, 43.5 and measures 305 by 0.5.
    EdgeInsets inset = m_separatorInset.value_or(m_tableSeparatorInset);
    Rect b = bounds();
    return { inset.left, b.height() - separatorThickness, b.width() - inset.left - inset.right, separatorThickness };
}

void TableViewCell::setSeparator(bool shows, const Color& color, const EdgeInsets& tableInset)
{
    m_showsSeparator = shows;
    m_tableSeparatorInset = tableInset;
    m_separatorView->setBackgroundColor(color);
    m_separatorView->setHidden(!shows);
    // Recomputed here because the table's inset may have changed.
    m_separatorView->setFrame(separatorFrame());
    // Subviews a subclass added later must not cover the line.
    bringSubviewToFront(m_separatorView.get());
}

void TableViewCell::layoutSubviews()
{
    Rect b = bounds();
    m_selectedBackground->setFrame(b);
    m_separatorView->setFrame(separatorFrame());
    double contentWidth = b.width();
    View* accessory = m_accessoryView ? m_accessoryView.get() : m_builtInAccessory.get();
    if (accessory) {
        Rect a = accessory->frame();
        accessory->setFrame({ b.width() - sideMargin - a.width(), (b.height() - a.height()) / 2, a.width(), a.height() });
        // In a 320-point cell, an 8-point chevron goes at x 297 and leaves the content view 282
        // wide.
        contentWidth = b.width() - a.width() - 2 * sideMargin;
    }
    m_contentView->setFrame({ 0, 0, contentWidth, b.height() });

    double textX = sideMargin;
    if (m_imageView && m_imageView->image()) {
        Size image = m_imageView->image()->size();
        m_imageView->setFrame({ sideMargin, (b.height() - image.height) / 2, image.width, image.height });
        // In a 320-point cell with no accessory, a 29-point image puts the text at x 59 and leaves
        // it 246 wide.
        textX = sideMargin * 2 + image.width;
    }
    // Clamped so a narrow cell never gives a label a negative width.
    double textWidth = std::max(0.0, contentWidth - textX - sideMargin);
    if (m_style == TableViewCellStyle::Subtitle) {
        if (m_textLabel)
            m_textLabel->setFrame({ textX, b.height() / 2 - 20, textWidth, 22 });
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame({ textX, b.height() / 2 + 2, textWidth, 16 });
        return;
    }
    if (m_textLabel)
        m_textLabel->setFrame({ textX, 0, textWidth, b.height() });
    // Both labels share the full line; the detail draws right-aligned within it.
    if (m_detailTextLabel)
        m_detailTextLabel->setFrame({ textX, 0, textWidth, b.height() });
}

std::string TableViewCell::debugDescription() const
{
    std::string text = View::debugDescription();
    if (!m_reuseIdentifier.empty())
        text += " reuse='" + m_reuseIdentifier + "'";
    if (m_selected)
        text += " selected";
    return text;
}

}
