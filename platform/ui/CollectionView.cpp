/*
 * Shows a collection view's items through a pluggable layout object, keeping cells only for the
 * items in sight. The data source's counts go into m_itemCounts, and each layout pass filters the
 * layout's attributes against those counts into m_attributes. placeCells then creates, recycles
 * and positions cells from those attributes. Loading waits until the view gets a window, is laid
 * out or is queried, so setting the data source before adding the view costs nothing. Reloads
 * asked for during a pass are flagged and run after it, and the guard flags keep passes from
 * nesting.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/Window.h"

namespace platform {

// Does nothing while the layout is not attached to a collection view.
void CollectionViewLayout::invalidateLayout()
{
    if (m_collectionView)
        m_collectionView->relayout();
}

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame)
{
    setBackgroundColor(Color::black());
    // The relayout this triggers runs no pass yet, because m_needsReload starts true and the first
    // load happens later.
    setCollectionViewLayout(std::move(layout));
}

CollectionView::~CollectionView()
{
    // Clears the back pointer only if it still points here, so a layout since given to another
    // view keeps its link.
    if (m_layout && m_layout->m_collectionView == this)
        m_layout->m_collectionView = nullptr;
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    if (m_layout && m_layout->m_collectionView == this)
        m_layout->m_collectionView = nullptr;
    m_layout = std::move(layout);
    if (m_layout)
        m_layout->m_collectionView = this;
    relayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Nothing is asked of the data source here; the load happens at the next layout, window move
    // or query.
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    m_collectionDelegate = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void CollectionView::registerCellFactory(const std::string& reuseIdentifier, CellFactory factory)
{
    m_factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& path)
{
    if (auto cell = m_cells.dequeue(reuseIdentifier))
        return cell;
    auto factory = m_factories.find(reuseIdentifier);
    if (factory == m_factories.end())
        return nullptr;
    auto attributes = m_attributes.find(path);
    // The factory gets the item's frame from the latest pass, or an empty rect if the path was not
    // laid out.
    auto cell = factory->second(attributes == m_attributes.end() ? Rect {} : attributes->second.frame);
    // Setting the identifier is what lets the recycler pool the cell; a cell with an empty
    // identifier is dropped when it leaves.
    if (cell)
        cell->m_reuseIdentifier = reuseIdentifier;
    return cell;
}

// --- Loading and layout ---

void CollectionView::ensureLoaded()
{
    // With the data source gone, the flag stays set, so a later data source still triggers a load.
    if (m_needsReload && !m_dataSource.expired())
        reloadData();
}

void CollectionView::loadCounts()
{
    m_itemCounts.clear();
    auto dataSource = m_dataSource.lock();
    if (!dataSource)
        return;
    // Negative counts are clamped: a data source reporting -2 sections gives none, and -1 items
    // gives an empty section.
    int sections = std::max(0, dataSource->numberOfSectionsInCollectionView(*this));
    for (int section = 0; section < sections; ++section)
        m_itemCounts.push_back(std::max(0, dataSource->collectionViewNumberOfItemsInSection(*this, section)));
}

void CollectionView::reloadData()
{
    if (m_inLayoutPass) {
        // A reload requested from a layout or data source callback mid-pass is deferred;
        // layoutPass runs it once the pass finishes.
        m_reloadAfterPass = true;
        return;
    }
    // Keeps this view alive while callbacks run, in case one of them drops the last owner.
    auto protector = sharedView();
    m_needsReload = false;
    m_cells.recycleAll();
    m_selected.clear();
    // Forgets the tracked cell, so a finger lifting after the reload is not taken as a tap.
    m_touch.reset();
    loadCounts();
    layoutPass(true);
}

void CollectionView::reloadSections(const std::set<int>& sections)
{
    // Before the first load, or mid-pass, a partial reload falls back to a full one, which defers
    // itself when mid-pass.
    if (m_needsReload || m_inLayoutPass) {
        reloadData();
        return;
    }
    auto protector = sharedView();
    // With sections {1}, cells at (1,0) and (1,3) are recycled and (0,2) stays; a selected (1,2)
    // is also dropped.
    m_cells.recycleIf([&](const IndexPath& path) { return sections.count(path.section) > 0; });
    std::erase_if(m_selected, [&](const IndexPath& path) { return sections.count(path.section) > 0; });
    loadCounts();
    layoutPass(true);
}

void CollectionView::relayout()
{
    if (!m_needsReload)
        layoutPass(true);
}

bool CollectionView::isValid(const IndexPath& path) const
{
    // With item counts {3,0}, (0,2) is valid, while (1,0) and (2,0) are not, because section 1 is
    // empty and there is no section 2.
    return path.section >= 0 && path.section < static_cast<int>(m_itemCounts.size()) && path.row >= 0
        && path.row < m_itemCounts[static_cast<std::size_t>(path.section)];
}

void CollectionView::layoutPass(bool prepare)
{
    // A layout or data source that asks for a pass from inside one waits for the next.
    if (m_inLayoutPass || !m_layout)
        return;
    auto protector = sharedView();
    m_inLayoutPass = true;
    if (prepare)
        m_layout->prepareLayout();
    auto attributes = m_layout->layoutAttributesForElementsInRect(bounds());
    m_attributes.clear();
    for (const auto& item : attributes) {
        // Attributes for items the data source does not have (stale or out of range) are dropped,
        // so cells are only ever asked for real items.
        if (isValid(item.indexPath))
            m_attributes[item.indexPath] = item;
    }
    // The content size is read after the attributes, following the layout's call order, and only
    // when the layout was prepared this pass.
    if (prepare)
        setContentSize(m_layout->collectionViewContentSize());
    placeCells();
    m_inLayoutPass = false;
    // Runs after m_inLayoutPass is cleared; otherwise reloadData would just defer itself again.
    if (m_reloadAfterPass) {
        m_reloadAfterPass = false;
        reloadData();
    }
}

void CollectionView::placeCells()
{
    Rect visible = bounds();
    std::set<IndexPath> wanted;
    for (const auto& [path, item] : m_attributes) {
        // Hidden items and items outside the visible rect get no cell.
        if (!item.hidden && item.frame.intersects(visible))
            wanted.insert(path);
    }
    // Cells that left are recycled before new ones are asked for, so the data source can dequeue
    // them in the same pass.
    m_cells.recycleIf([&](const IndexPath& path) { return !wanted.count(path); });
    auto dataSource = m_dataSource.lock();
    for (const IndexPath& path : wanted) {
        const CollectionViewLayoutAttributes& item = m_attributes[path];
        auto cell = m_cells.cellAt(path);
        if (!cell) {
            if (dataSource)
                cell = dataSource->collectionViewCellForItemAtIndexPath(*this, path);
            // A reload asked from inside the data source runs once this pass ends.
            if (m_reloadAfterPass)
                return;
            // A data source that gives no cell gets an empty item rather than a hole.
            if (!cell)
                cell = std::make_shared<CollectionViewCell>(item.frame);
            m_cells.visible()[path] = cell;
            cell->setSelected(m_selected.count(path) > 0);
            // Index 0 puts new cells behind the view's other subviews.
            if (cell->superview() != this)
                insertSubview(cell, 0);
        }
        // Frame and alpha are applied on every pass to new and kept cells alike, so moved items
        // follow the layout.
        cell->setFrame(item.frame);
        cell->setAlpha(item.alpha);
        cell->layoutIfNeeded();
    }
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // A pending load goes through ensureLoaded, and the reload it runs includes a prepared layout
    // pass.
    if (m_needsReload)
        ensureLoaded();
    else
        layoutPass(true);
}

void CollectionView::didMoveToWindow()
{
    if (window())
        ensureLoaded();
}

void CollectionView::contentOffsetDidChange()
{
    if (m_needsReload || m_inLayoutPass || !m_layout)
        return;
    // Scrolling re-prepares the layout only when it asks to; otherwise the prepared data is
    // queried for the new rect and the content size is kept.
    layoutPass(m_layout->shouldInvalidateLayoutForBoundsChange(bounds()));
}

// --- Queries ---

int CollectionView::numberOfSections()
{
    // Loading here lets queries made before the first layout see the data source's counts.
    ensureLoaded();
    return static_cast<int>(m_itemCounts.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(m_itemCounts.size()))
        return 0;
    return m_itemCounts[static_cast<std::size_t>(section)];
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path)
{
    ensureLoaded();
    return m_cells.cellAt(path);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    ensureLoaded();
    return m_cells.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    ensureLoaded();
    return m_cells.indexPaths();
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point)
{
    ensureLoaded();
    // Only items from the last pass, which are those in the visible rect, are searched; the first
    // match in index-path order wins.
    for (const auto& [path, item] : m_attributes) {
        if (!item.hidden && item.frame.contains(point))
            return path;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    return m_cells.indexPathOf(cell);
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& path) const
{
    auto found = m_attributes.find(path);
    if (found == m_attributes.end())
        return std::nullopt;
    return found->second;
}

// --- Selection ---

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return { m_selected.begin(), m_selected.end() };
}

void CollectionView::selectItemAtIndexPath(const IndexPath& path)
{
    // Iterates over a copy because deselecting erases from m_selected; this keeps selection to a
    // single item.
    for (const IndexPath& previous : std::set<IndexPath>(m_selected))
        deselectItemAtIndexPath(previous);
    m_selected.insert(path);
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path)
{
    m_selected.erase(path);
    if (auto cell = m_cells.cellAt(path))
        cell->setSelected(false);
}

void CollectionView::touchesBegan(const Touches& touches, const Event&)
{
    m_touch.began(*this, m_cells, touches, m_allowsSelection);
}

void CollectionView::touchesMoved(const Touches& touches, const Event&)
{
    m_touch.moved(touches);
}

void CollectionView::touchesEnded(const Touches& touches, const Event&)
{
    auto path = m_touch.ended(m_cells, touches);
    if (!path)
        return;
    // The delegate may push a screen that lets this view go.
    auto protector = sharedView();
    // Selection is set before the delegate runs, so the delegate already sees the item as
    // selected.
    selectItemAtIndexPath(*path);
    if (auto delegate = m_collectionDelegate.lock())
        delegate->collectionViewDidSelectItemAtIndexPath(*this, *path);
}

void CollectionView::touchesCancelled(const Touches&, const Event&)
{
    m_touch.cancelled();
}

}
