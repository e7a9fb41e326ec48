#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// One row of a table. Subclasses build their subviews once, in the constructor, in the
// content view (or the cell itself); the table hands the cell out again for another row
// of the same reuse identifier once its row has left the screen.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }

    // Fills the cell, less the accessory's place on the right.
    const std::shared_ptr<View>& contentView() const { return m_contentView; }
    // The style's labels and image, made on first use. Only the value and subtitle
    // styles have a detail label.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType);
    // A view of the caller's in the accessory's place; it wins over the type.
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View>);

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The cell's own separator inset; without one the table's applies.
    const std::optional<EdgeInsets>& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(std::optional<EdgeInsets> inset) { m_separatorInset = inset; setNeedsLayout(); }
    // The separator line along the bottom edge, as the table last set it up.
    bool showsSeparator() const { return m_showsSeparator; }
    Rect separatorFrame() const;

    // Called before the table hands the cell out again: selection and highlight are
    // cleared. Subclasses reset what a row must not inherit from the previous one.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::string debugDescription() const override;

    // --- set by the table ---
    void setSeparator(bool shows, const Color&, const EdgeInsets& tableInset);

private:
    void updateSelectionLook();

    std::string m_reuseIdentifier;
    TableViewCellStyle m_style;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<View> m_selectedBackground;
    std::shared_ptr<View> m_separatorView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    TableViewCellAccessoryType m_accessoryType { TableViewCellAccessoryType::None };
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<View> m_builtInAccessory;
    TableViewCellSelectionStyle m_selectionStyle { TableViewCellSelectionStyle::Default };
    bool m_selected { false };
    bool m_highlighted { false };
    std::optional<EdgeInsets> m_separatorInset;
    EdgeInsets m_tableSeparatorInset;
    bool m_showsSeparator { false };
};

}
