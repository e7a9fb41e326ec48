/*
 * Lays out a sectioned list in two stages. computeGeometry builds per-section positions (header,
 * row tops and heights, footer) from the data source and delegate. layoutVisible then creates
 * cells only for rows that intersect the visible bounds. reloadData and reloadSections advance a
 * load generation, recycle cells and section views, and rebuild the geometry. Layout and scrolling
 * call layoutVisible, which recycles cells that left sight and asks the data source for rows that
 * came in. Loading waits on m_needsReload until the first layout in a window or the first query
 * with a live data source. Selection is one optional index path, copied onto whichever cell shows
 * that row.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Heights from a delegate are the caller's numbers: anything but a finite positive
// value lays out as nothing.
double usableHeight(double height)
{
    // NaN, infinities, zero and negatives all become 0, and a row of height 0 never gets a cell.
    return std::isfinite(height) && height > 0 ? height : 0;
}

}

// These defaults read the table's settings, so a delegate that overrides only some heights keeps
// the table's values for the rest.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath&)
{
    return table.rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& table, int)
{
    return table.sectionHeaderHeight();
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& table, int)
{
    return table.sectionFooterHeight();
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    // A grouped table gets 18-point section gaps. A plain one keeps the 0 defaults, so no header
    // or footer shows unless its height is set.
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        m_sectionHeaderHeight = 18;
        m_sectionFooterHeight = 18;
        setBackgroundColor(Color::rgb(239, 239, 244));
    } else {
        setBackgroundColor(Color::white());
    }
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Only marks the table for loading. Rows are asked for at the next layout or query.
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_tableDelegate = delegate;
    // The same object also becomes the scroll delegate. If it has already expired, an empty
    // pointer is installed.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    // -1 no longer matches the bounds width, so the next layoutSubviews rebuilds the geometry with
    // the new height.
    m_geometryWidth = -1;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    m_geometryWidth = -1;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    m_geometryWidth = -1;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    // Only cells in sight are updated here; layoutVisible reapplies the separator to every cell it
    // places.
    for (auto& [path, cell] : m_cells.visible())
        applySeparator(*cell);
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    for (auto& [path, cell] : m_cells.visible())
        applySeparator(*cell);
}

void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    for (auto& [path, cell] : m_cells.visible())
        applySeparator(*cell);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // Before the first load, placement waits for that load, which computes the geometry.
    if (!m_needsReload) {
        computeGeometry();
        layoutVisible();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (!m_needsReload) {
        computeGeometry();
        layoutVisible();
    }
}

void TableView::registerCellFactory(const std::string& reuseIdentifier, CellFactory factory)
{
    // A later registration for the same identifier replaces the earlier factory.
    m_factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier)
{
    return m_cells.dequeue(reuseIdentifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&)
{
    // A recycled cell takes priority; the factory runs only when no free cell of that identifier
    // exists.
    if (auto cell = dequeueReusableCell(reuseIdentifier))
        return cell;
    auto factory = m_factories.find(reuseIdentifier);
    if (factory == m_factories.end())
        return nullptr;
    return factory->second(reuseIdentifier);
}

// --- Loading ---

void TableView::ensureLoaded()
{
    // With no data source, or one already destroyed, the table stays unloaded and keeps
    // m_needsReload set.
    if (m_needsReload && !m_dataSource.expired())
        reloadData();
}

void TableView::reloadData()
{
    // Keeps the table alive through data source callbacks that may drop the last outside
    // reference.
    auto protector = sharedView();
    // Advancing the generation lets an enclosing layoutVisible, which re-entered here through the
    // data source, see the change and stop.
    ++m_loadGeneration;
    m_needsReload = false;
    m_cells.recycleAll();
    for (auto& [section, views] : m_sectionViews) {
        if (views.header)
            views.header->removeFromSuperview();
        if (views.footer)
            views.footer->removeFromSuperview();
    }
    m_sectionViews.clear();
    // The selection and any touch in progress refer to old index paths, so both are dropped.
    m_selectedRow.reset();
    m_touch.reset();
    computeGeometry();
    layoutVisible();
}

void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation)
{
    // Before the first load there are no cells to keep, so a full load is done instead.
    if (m_needsReload) {
        reloadData();
        return;
    }
    auto protector = sharedView();
    ++m_loadGeneration;
    for (int section : sections) {
        // Selections in other sections survive because their paths are unchanged.
        recycleSection(section);
        if (m_selectedRow && m_selectedRow->section == section)
            m_selectedRow.reset();
    }
    // All geometry is rebuilt, since a reloaded section may change height and move every later
    // section.
    computeGeometry();
    layoutVisible();
}

void TableView::recycleSection(int section)
{
    // Erasing the entry also resets the asked flags, so the delegate is asked for these header and
    // footer views again.
    m_cells.recycleIf([section](const IndexPath& path) { return path.section == section; });
    auto views = m_sectionViews.find(section);
    if (views != m_sectionViews.end()) {
        if (views->second.header)
            views->second.header->removeFromSuperview();
        if (views->second.footer)
            views->second.footer->removeFromSuperview();
        m_sectionViews.erase(views);
    }
}

void TableView::computeGeometry()
{
    auto dataSource = m_dataSource.lock();
    auto delegate = m_tableDelegate.lock();
    double width = bounds().width();
    m_geometryWidth = width;
    double y = 0;
    // The table header keeps its own height at the top. A 60-point header makes section 0 start at
    // y 60.
    if (m_tableHeaderView) {
        double height = m_tableHeaderView->frame().height();
        m_tableHeaderView->setFrame({ 0, 0, width, height });
        y = height;
    }
    m_sections.clear();
    // Negative counts from the data source are clamped to 0.
    int sectionCount = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this)) : 0;
    for (int section = 0; section < sectionCount; ++section) {
        SectionGeometry geometry;
        geometry.top = y;
        // With a delegate, every height comes from it, and its base methods return the table's
        // settings. Without a delegate, the settings apply directly.
        geometry.headerHeight = usableHeight(delegate ? delegate->tableViewHeightForHeaderInSection(*this, section) : m_sectionHeaderHeight);
        y += geometry.headerHeight;
        int rows = std::max(0, dataSource->tableViewNumberOfRowsInSection(*this, section));
        for (int row = 0; row < rows; ++row) {
            double height = usableHeight(delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, { section, row }) : m_rowHeight);
            geometry.rowTops.push_back(y);
            geometry.rowHeights.push_back(height);
            // With top 60 and header 18, three 44-point rows give rowTops 78, 122 and 166, and
            // footerTop 210.
            y += height;
        }
        geometry.footerTop = y;
        geometry.footerHeight = usableHeight(delegate ? delegate->tableViewHeightForFooterInSection(*this, section) : m_sectionFooterHeight);
        y += geometry.footerHeight;
        m_sections.push_back(std::move(geometry));
    }
    if (m_tableFooterView) {
        double height = m_tableFooterView->frame().height();
        m_tableFooterView->setFrame({ 0, y, width, height });
        y += height;
    }
    setContentSize({ width, y });
}

double TableView::contentBottom() const
{
    // With no sections, the content ends at the table header's bottom, or at 0.
    return m_sections.empty() ? (m_tableHeaderView ? m_tableHeaderView->frame().height() : 0) : m_sections.back().bottom();
}

void TableView::layoutVisible()
{
    auto protector = sharedView();
    Rect visible = bounds();
    double width = visible.width();
    std::set<IndexPath> wanted;
    for (int section = 0; section < static_cast<int>(m_sections.size()); ++section) {
        const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(section)];
        // Sections are stored in increasing y, so the scan stops at the first one that starts
        // below the visible area.
        if (geometry.top >= visible.maxY())
            break;
        if (geometry.bottom() <= visible.minY())
            continue;
        // The first row whose bottom lies below the visible top.
        auto first = std::upper_bound(geometry.rowTops.begin(), geometry.rowTops.end(), visible.minY());
        // Steps back one from upper_bound to the row containing minY. With rowTops 78, 122, 166
        // and minY 130, upper_bound finds 166, so row 1 (top 122) is the first candidate.
        std::size_t row = first == geometry.rowTops.begin() ? 0 : static_cast<std::size_t>(first - geometry.rowTops.begin() - 1);
        for (; row < geometry.rowTops.size(); ++row) {
            Rect rect { 0, geometry.rowTops[row], width, geometry.rowHeights[row] };
            if (rect.y() >= visible.maxY())
                break;
            if (rect.height() > 0 && rect.intersects(visible))
                wanted.insert({ section, static_cast<int>(row) });
        }
    }

    // Rows out of sight are recycled before new cells are asked for, so the data source can
    // dequeue those cells for incoming rows.
    m_cells.recycleIf([&](const IndexPath& path) { return !wanted.count(path); });

    auto dataSource = m_dataSource.lock();
    // This snapshot detects a reload triggered from inside tableViewCellForRowAtIndexPath.
    unsigned load = m_loadGeneration;
    for (const IndexPath& path : wanted) {
        const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(path.section)];
        Rect rect { 0, geometry.rowTops[static_cast<std::size_t>(path.row)], width, geometry.rowHeights[static_cast<std::size_t>(path.row)] };
        auto cell = m_cells.cellAt(path);
        if (!cell) {
            if (dataSource)
                cell = dataSource->tableViewCellForRowAtIndexPath(*this, path);
            // A reload from inside the data source has already laid the rows out anew.
            if (load != m_loadGeneration)
                return;
            // A data source that gives no cell gets an empty row rather than a hole.
            if (!cell)
                cell = std::make_shared<TableViewCell>();
            m_cells.visible()[path] = cell;
            // A reused cell shows as selected only if its new path is the selected one.
            cell->setSelected(m_selectedRow == path);
            // Inserted at the back, so section views added later draw over rows.
            if (cell->superview() != this)
                insertSubview(cell, 0);
        }
        // Cells already in sight also get their frame and separator again, since the width or
        // separator settings may have changed.
        cell->setFrame(rect);
        applySeparator(*cell);
        cell->layoutIfNeeded();
    }

    // Every section is visited, so views of sections that scrolled away are detached.
    for (int section = 0; section < static_cast<int>(m_sections.size()); ++section) {
        placeSectionView(section, true, visible);
        placeSectionView(section, false, visible);
    }
}

void TableView::placeSectionView(int section, bool header, const Rect& visible)
{
    const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(section)];
    double height = header ? geometry.headerHeight : geometry.footerHeight;
    Rect rect;
    if (header) {
        double y = geometry.top;
        if (m_style == TableViewStyle::Plain) {
            // Pinned to the top of the visible area while the section is in sight.
            double pinned = contentOffset().y + contentInset().top;
            // With section top 100, bottom 400 and a 28-point header, pinned 250 gives y 250.
            // Pinned 390 holds the header at 372, so it leaves with the section's bottom.
            if (pinned > y)
                y = std::max(geometry.top, std::min(pinned, geometry.bottom() - height));
        }
        rect = { 0, y, visible.width(), height };
    } else {
        rect = { 0, geometry.footerTop, visible.width(), height };
    }
    bool inSight = height > 0 && rect.intersects(visible);
    auto found = m_sectionViews.find(section);
    // Sections never seen in sight get no map entry.
    if (!inSight && found == m_sectionViews.end())
        return;
    SectionViews& views = m_sectionViews[section];
    bool& asked = header ? views.headerAsked : views.footerAsked;
    std::shared_ptr<View>& view = header ? views.header : views.footer;
    // The delegate is asked once until the section is recycled, and a nullptr answer is remembered
    // too.
    if (inSight && !asked) {
        asked = true;
        if (auto delegate = m_tableDelegate.lock())
            view = header ? delegate->tableViewViewForHeaderInSection(*this, section) : delegate->tableViewViewForFooterInSection(*this, section);
    }
    if (!view)
        return;
    // An out-of-sight view is detached but kept for when the section scrolls back.
    if (!inSight) {
        if (view->superview() == this)
            view->removeFromSuperview();
        return;
    }
    // A view that is already attached is raised, so it stays above cells inserted since.
    if (view->superview() != this)
        addSubview(view);
    else
        bringSubviewToFront(view.get());
    view->setFrame(rect);
}

void TableView::applySeparator(TableViewCell& cell)
{
    // Passes the table's inset; a cell's own inset overrides it.
    cell.setSeparator(m_separatorStyle == TableViewCellSeparatorStyle::SingleLine, m_separatorColor, m_separatorInset);
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout only loads, because reloadData lays out the rows itself.
    if (m_needsReload) {
        ensureLoaded();
        return;
    }
    // Rows keep the counts and heights of the last load; only a new width, or a new
    // default height, lays them out again.
    if (bounds().width() != m_geometryWidth)
        computeGeometry();
    layoutVisible();
}

void TableView::didMoveToWindow()
{
    // Loading waits for a window; leaving one does nothing.
    if (window())
        ensureLoaded();
}

void TableView::contentOffsetDidChange()
{
    // Scrolling only re-places cells; the geometry stays as computed.
    if (!m_needsReload)
        layoutVisible();
}

// --- Queries ---

int TableView::numberOfSections()
{
    // Queries load first, so counts reflect the data source even before the first layout.
    ensureLoaded();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(section)].rowTops.size());
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path)
{
    // numberOfRowsInSection loads and range-checks the section, so the indexing below stays in
    // bounds.
    if (path.row < 0 || path.row >= numberOfRowsInSection(path.section))
        return {};
    const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(path.section)];
    return { 0, geometry.rowTops[static_cast<std::size_t>(path.row)], bounds().width(), geometry.rowHeights[static_cast<std::size_t>(path.row)] };
}

Rect TableView::rectForHeaderInSection(int section)
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(section)];
    return { 0, geometry.top, bounds().width(), geometry.headerHeight };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point)
{
    ensureLoaded();
    // A point in a header, a footer or a zero-height row gives nullopt.
    for (int section = 0; section < static_cast<int>(m_sections.size()); ++section) {
        const SectionGeometry& geometry = m_sections[static_cast<std::size_t>(section)];
        for (std::size_t row = 0; row < geometry.rowTops.size(); ++row) {
            Rect rect { 0, geometry.rowTops[row], bounds().width(), geometry.rowHeights[row] };
            if (rect.contains(point))
                return IndexPath { section, static_cast<int>(row) };
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    // Only cells in sight have a path here.
    return m_cells.indexPathOf(cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path)
{
    ensureLoaded();
    return m_cells.cellAt(path);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    ensureLoaded();
    return m_cells.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    return m_cells.indexPaths();
}

std::shared_ptr<View> TableView::headerViewForSection(int section)
{
    ensureLoaded();
    auto found = m_sectionViews.find(section);
    // A header scrolled out of sight is detached, so it is reported as nullptr even though it is
    // kept.
    if (found == m_sectionViews.end() || !found->second.header || found->second.header->superview() != this)
        return nullptr;
    return found->second.header;
}

// --- Selection ---

void TableView::selectRowAtIndexPath(const IndexPath& path, bool)
{
    // One row is selected at a time; the previous one is deselected first.
    if (m_selectedRow && *m_selectedRow != path)
        deselectRowAtIndexPath(*m_selectedRow);
    m_selectedRow = path;
    // For a row out of sight only the path is recorded; layoutVisible applies it when the row
    // comes into sight.
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool)
{
    if (m_selectedRow == path)
        m_selectedRow.reset();
    // The cell's look is cleared even when the path was not the recorded selection.
    if (auto cell = m_cells.cellAt(path))
        cell->setSelected(false);
}

void TableView::touchesBegan(const Touches& touches, const Event&)
{
    m_touch.began(*this, m_cells, touches, m_allowsSelection);
}

void TableView::touchesMoved(const Touches& touches, const Event&)
{
    m_touch.moved(touches);
}

void TableView::touchesEnded(const Touches& touches, const Event&)
{
    auto path = m_touch.ended(m_cells, touches);
    // No path means the touch did not end as a selection.
    if (!path)
        return;
    // The delegate may push a screen that lets this table go.
    auto protector = sharedView();
    // The selection is applied before the delegate hears of it, so the delegate sees the row
    // already selected.
    selectRowAtIndexPath(*path);
    if (auto delegate = m_tableDelegate.lock())
        delegate->tableViewDidSelectRowAtIndexPath(*this, *path);
}

void TableView::touchesCancelled(const Touches&, const Event&)
{
    m_touch.cancelled();
}

void TableView::draw(Painter& painter)
{
    // Below the last row a plain table goes on ruling empty rows, unless a footer
    // view ends it.
    if (m_style != TableViewStyle::Plain || m_separatorStyle != TableViewCellSeparatorStyle::SingleLine || m_tableFooterView || m_rowHeight < 1)
        return;
    Rect visible = bounds();
    // The first fill line is one row below the content, then it jumps ahead by whole rows. With
    // bottom 200, row 44 and minY 1000: 244 + 17 × 44 = 992.
    double y = contentBottom() + m_rowHeight;
    if (y < visible.minY())
        y += std::floor((visible.minY() - y) / m_rowHeight) * m_rowHeight;
    StrokeStyle line { m_separatorColor, 0.5, {} };
    // The -0.25 centres the half-point line where a cell's separator would sit at a row's bottom
    // edge.
    for (; y <= visible.maxY(); y += m_rowHeight)
        painter.strokeLine({ m_separatorInset.left, y - 0.25 }, { visible.width() - m_separatorInset.right, y - 0.25 }, line);
}

}
