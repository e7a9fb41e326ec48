#pragma once

#include "platform/ui/CellRecycler.h"
#include "platform/ui/CellTouchTracker.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class CollectionView;

// Where a collection view's items come from. Held weakly.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView&, int section) = 0;
    // Usually a cell from CollectionView::dequeueReusableCell, filled for the item.
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
};

// Taps on items. Held weakly; it is also the collection view's scroll view delegate.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath&) { }
};

// Items placed by a layout object. Only the items in sight have cells, recycled by
// reuse identifier as they leave. The first layout in a window loads the data;
// reloadData and reloadSections load it again and run a layout pass at once. Scrolling
// runs a whole pass again when the layout asks for it, and otherwise only asks it for
// the elements in the new visible rectangle.
class CollectionView : public ScrollView {
public:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout>);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource>);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return m_collectionDelegate.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate>);

    // Cells are made with the frame of the item they are first made for.
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>(const Rect& frame)>;
    void registerCellFactory(const std::string& reuseIdentifier, CellFactory);
    template<typename Cell>
    void registerClass(const std::string& reuseIdentifier)
    {
        registerCellFactory(reuseIdentifier, [](const Rect& frame) { return std::make_shared<Cell>(frame); });
    }
    // A recycled cell, else a new one from the registered factory; nullptr when the
    // identifier has neither.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&);

    void reloadData();
    void reloadSections(const std::set<int>& sections);
    // Runs a layout pass now (what invalidateLayout asks for).
    void relayout();

    int numberOfSections();
    int numberOfItemsInSection(int section);
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath&);
    // The cells in sight, in item order.
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForItemAtPoint(Point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell*) const;
    // The attributes of the latest layout pass for the item.
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath&) const;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPath&);
    void deselectItemAtIndexPath(const IndexPath&);

    void touchesBegan(const Touches&, const Event&) override;
    void touchesMoved(const Touches&, const Event&) override;
    void touchesEnded(const Touches&, const Event&) override;
    void touchesCancelled(const Touches&, const Event&) override;
    void didMoveToWindow() override;

protected:
    void layoutSubviews() override;
    void contentOffsetDidChange() override;

private:
    void ensureLoaded();
    void loadCounts();
    void layoutPass(bool prepare);
    void placeCells();
    bool isValid(const IndexPath&) const;

    std::shared_ptr<CollectionViewLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_collectionDelegate;
    std::map<std::string, CellFactory> m_factories;
    CellRecycler<CollectionViewCell> m_cells;
    std::map<IndexPath, CollectionViewLayoutAttributes> m_attributes;
    std::vector<int> m_itemCounts;
    std::set<IndexPath> m_selected;
    bool m_needsReload { true };
    bool m_inLayoutPass { false };
    bool m_reloadAfterPass { false };
    bool m_allowsSelection { true };
    CellTouchTracker<CollectionViewCell> m_touch;
};

}
