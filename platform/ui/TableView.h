#pragma once

#include "platform/ui/CellRecycler.h"
#include "platform/ui/CellTouchTracker.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };

// Where a table's rows come from. Held weakly by the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    // Usually a cell from TableView::dequeueReusableCell, filled for the row.
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
};

// Sizes, section views and taps. The defaults take the table's own row and section
// heights and show no section views. Held weakly by the table, which also makes it its
// scroll view delegate.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&);
    virtual double tableViewHeightForHeaderInSection(TableView&, int section);
    virtual double tableViewHeightForFooterInSection(TableView&, int section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
    // After a tap selected the row (never for selectRowAtIndexPath).
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) { }
};

// A vertical list of rows in sections, between an optional table header view and table
// footer view. Only the rows in sight have cells: as the content scrolls, rows that
// leave are recycled by reuse identifier and rows that come in are asked of the data
// source. The first layout in a window loads the data; reloadData and reloadSections
// load it again at once. In the plain style, section headers stay pinned to the top
// while their section is in sight, and below the last row separators continue to the
// bottom unless there is a table footer view.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return m_style; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource>);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate>);

    // Defaults when the delegate does not say: rows 44; section headers and footers 0
    // in the plain style (none shows) and 18 in the grouped one.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);

    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color&);
    // Left and right margins of the separators; a cell's own inset wins.
    const EdgeInsets& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets&);

    // Above the first section and below the last; their heights are their frames'.
    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View>);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View>);

    // --- Cells ---
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    void registerCellFactory(const std::string& reuseIdentifier, CellFactory);
    template<typename Cell>
    void registerClass(const std::string& reuseIdentifier)
    {
        registerCellFactory(reuseIdentifier, [](const std::string& identifier) {
            return std::make_shared<Cell>(TableViewCellStyle::Default, identifier);
        });
    }
    // A recycled cell of that identifier, or nullptr when none is free.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // A recycled cell, else a new one from the registered factory; nullptr when the
    // identifier has neither.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&);

    // --- Loading ---
    void reloadData();
    // Asks the sections' rows and views again; the other sections keep their cells.
    // Rows change at once (the animation is not shown).
    void reloadSections(const std::set<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath&);
    Rect rectForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell*) const;
    // The cell of a row in sight; nullptr for a row out of sight.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath&);
    // The cells in sight, in row order.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header view of a section in sight.
    std::shared_ptr<View> headerViewForSection(int section);

    // --- Selection ---
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    void selectRowAtIndexPath(const IndexPath&, bool animated = false);
    void deselectRowAtIndexPath(const IndexPath&, bool animated = false);

    void touchesBegan(const Touches&, const Event&) override;
    void touchesMoved(const Touches&, const Event&) override;
    void touchesEnded(const Touches&, const Event&) override;
    void touchesCancelled(const Touches&, const Event&) override;

    void draw(Painter&) override;
    void didMoveToWindow() override;

protected:
    void layoutSubviews() override;
    void contentOffsetDidChange() override;

private:
    struct SectionGeometry {
        double top { 0 };
        double headerHeight { 0 };
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerTop { 0 };
        double footerHeight { 0 };
        double bottom() const { return footerTop + footerHeight; }
    };
    struct SectionViews {
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        bool headerAsked { false };
        bool footerAsked { false };
    };
    void ensureLoaded();
    void computeGeometry();
    void layoutVisible();
    void recycleSection(int section);
    void placeSectionView(int section, bool header, const Rect& visible);
    void applySeparator(TableViewCell&);
    double contentBottom() const;

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_tableDelegate;
    double m_rowHeight { 44 };
    double m_sectionHeaderHeight { 0 };
    double m_sectionFooterHeight { 0 };
    TableViewCellSeparatorStyle m_separatorStyle { TableViewCellSeparatorStyle::SingleLine };
    Color m_separatorColor = Color::rgb(200, 199, 204);
    EdgeInsets m_separatorInset { 0, 15, 0, 0 };
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    std::map<std::string, CellFactory> m_factories;
    CellRecycler<TableViewCell> m_cells;
    std::vector<SectionGeometry> m_sections;
    std::map<int, SectionViews> m_sectionViews;
    bool m_needsReload { true };
    double m_geometryWidth { -1 };
    unsigned m_loadGeneration { 0 }; // moves on with every reload
    bool m_allowsSelection { true };
    std::optional<IndexPath> m_selectedRow;
    CellTouchTracker<TableViewCell> m_touch;
};

}
