#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <vector>

namespace platform {

class CollectionView;

// Where one item of a collection view goes.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    double alpha { 1 };
    bool hidden { false };
};

// Places the items of a collection view. A layout pass asks, in this order:
// prepareLayout, layoutAttributesForElementsInRect (the visible rectangle), then
// collectionViewContentSize, so a layout that measures while it places reports the
// size of the pass it has just made. A layout belongs to one collection view.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    // The collection view using this layout (nullptr before it is given to one).
    CollectionView* collectionView() const { return m_collectionView; }

    virtual void prepareLayout() { }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect&) = 0;
    virtual CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath&) = 0;
    virtual Size collectionViewContentSize() = 0;
    // YES makes every scroll and resize run a whole layout pass again.
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds)
    {
        (void)newBounds;
        return false;
    }
    // Asks the collection view for a new layout pass.
    void invalidateLayout();

private:
    friend class CollectionView;
    CollectionView* m_collectionView { nullptr };
};

}
