/*
 * Builds the share picker's panel: a header, one button per entry in a grid, and a cancel button
 * below. Tapping an entry reports its index; cancel or a backdrop tap runs cancelled.
 */
#include "platform/services/ShareActionSheetView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {

constexpr double tileSize = 56;
constexpr double cancelHeight = 50;
constexpr double cancelGap = 8;

}

ShareActionSheetView::ShareActionSheetView(const std::vector<Entry>& entries, std::function<void(std::size_t)> picked, std::function<void()> cancelled)
{
    setName("the share picker");
    double width = bounds().width();
    auto& shelf = *panel();
    shelf.setBackgroundColor(Color::gray(0.94));

    auto header = std::make_shared<Label>(Rect { 0, 0, width, headerHeight });
    header->setText("分享到");
    header->setFont(Font::systemFont(14));
    header->setTextColor(Color::gray(0.45));
    header->setTextAlignment(TextAlignment::Center);
    shelf.addSubview(header);

    double cellWidth = width / columns;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries fill each row left to right. If columns were 4, entry 5 would land in row 1,
        // column 1, one cell width from the left.
        double x = static_cast<double>(i % columns) * cellWidth;
        double y = headerHeight + static_cast<double>(i / columns) * rowHeight;
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect { x, y, cellWidth, rowHeight });
        // The entry's picture on a white tile, its name below; the button takes the tap.
        auto tile = std::make_shared<View>(Rect { (cellWidth - tileSize) / 2, 6, tileSize, tileSize });
        tile->setBackgroundColor(Color::white());
        tile->setCornerRadius(12);
        // Touches on the tile fall through to the button beneath it, so the whole cell takes the
        // tap.
        tile->setUserInteractionEnabled(false);
        auto icon = std::make_shared<ImageView>(Rect { (tileSize - iconSize) / 2, (tileSize - iconSize) / 2, iconSize, iconSize });
        icon->setImage(Image::named(entries[i].iconName));
        tile->addSubview(icon);
        button->addSubview(tile);
        auto title = std::make_shared<Label>(Rect { 0, tileSize + 12, cellWidth, 18 });
        title->setText(entries[i].title);
        title->setFont(Font::systemFont(12));
        title->setTextColor(Color::gray(0.25));
        title->setTextAlignment(TextAlignment::Center);
        button->addSubview(title);
        // Each button captures its own index by value, so picked receives that entry's position in
        // entries.
        button->addTarget([picked, i](Control&) {
            if (picked)
                picked(i);
        }, ControlEvent::TouchUpInside);
        shelf.addSubview(button);
        m_entryButtons.push_back(button);
    }

    // Rounds up so a partial last row counts. With 4 columns, 5 entries give (5+3)/4 = 2 rows; no
    // entries give 0 rows and put cancel right under the header.
    std::size_t rows = (entries.size() + columns - 1) / columns;
    double cancelY = headerHeight + static_cast<double>(rows) * rowHeight + cancelGap;
    m_cancelButton = std::make_shared<Button>(ButtonType::Custom, Rect { 0, cancelY, width, cancelHeight });
    m_cancelButton->setBackgroundColor(Color::white());
    m_cancelButton->setTitle("取消");
    m_cancelButton->setTitleColor(Color::gray(0.2));
    m_cancelButton->setFont(Font::systemFont(17));
    m_cancelButton->addTarget([cancelled](Control&) {
        if (cancelled)
            cancelled();
    }, ControlEvent::TouchUpInside);
    shelf.addSubview(m_cancelButton);
    // The panel's top is set to the view's bottom edge, and its height runs to the cancel button's
    // lower edge.
    shelf.setFrame({ 0, bounds().height(), width, cancelY + cancelHeight });
    // A backdrop tap reuses cancelled, so it reports the same as the cancel button.
    setBackdropTapHandler(std::move(cancelled));
}

}
