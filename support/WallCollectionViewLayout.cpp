/*
 * Lays out the items of section 0 as equal square tiles in two columns. Each pass resets both
 * column bottoms to the top inset, then places the items in index order. Each item goes to the
 * column whose bottom is higher on screen, and pushes that bottom down. The column bottoms in
 * m_maxDict are the state shared by placement and content size.
 */
#include "support/WallCollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

#include <string>

using namespace platform;

WallCollectionViewLayout::WallCollectionViewLayout()
    : m_sectionInset { 0, 10, 10, 10 }
{
    resetColumns();
}

void WallCollectionViewLayout::resetColumns()
{
    for (int column = 0; column < columnCount; ++column)
        m_maxDict[std::to_string(column)] = m_sectionInset.top;
}

double WallCollectionViewLayout::bottom(int column) const
{
    auto found = m_maxDict.find(std::to_string(column));
    // A column with no entry, as after setMaxDict with a partial map, counts as sitting at the top
    // inset.
    return found == m_maxDict.end() ? m_sectionInset.top : found->second;
}

double WallCollectionViewLayout::tileSide() const
{
    double width = collectionView() ? collectionView()->frame().width() : 0;
    // The two columns share one gap: at width 320 with side insets of 10, (320 - 10 - 10 - 10) / 2
    // = 145, so the right tile ends at 10 + 155 + 145 = 310.
    return (width - m_sectionInset.left - m_sectionInset.right - spacing) / columnCount;
}

Size WallCollectionViewLayout::collectionViewContentSize()
{
    double width = collectionView() ? collectionView()->bounds().width() : 0;
    int tallest = 0;
    for (int column = 1; column < columnCount; ++column) {
        if (bottom(column) > bottom(tallest))
            tallest = column;
    }
    // Strict > keeps a tie on the left column. With one tile of 145 the left bottom is 10 + 145 =
    // 155, so the height is 155 + 10 = 165.
    return { width, bottom(tallest) + m_sectionInset.bottom };
}

bool WallCollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect&)
{
    return true;
}

std::vector<CollectionViewLayoutAttributes> WallCollectionViewLayout::layoutAttributesForElementsInRect(const Rect&)
{
    // Every pass starts from the top, also an empty one: a list that has lost its
    // items must not keep the height of the tiles it had.
    resetColumns();
    std::vector<CollectionViewLayoutAttributes> all;
    int count = collectionView() ? collectionView()->numberOfItemsInSection(0) : 0;
    for (int item = 0; item < count; ++item)
        all.push_back(layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0)));
    return all;
}

CollectionViewLayoutAttributes WallCollectionViewLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath)
{
    // A tie goes to the left column, so equal tiles fill rows left to right.
    int column = 0;
    for (int other = 1; other < columnCount; ++other) {
        if (bottom(other) < bottom(column))
            column = other;
    }
    double side = tileSide();
    double x = m_sectionInset.left + column * (side + spacing);
    double y = bottom(column) + spacing;
    // Only here does a column grow, so calling this again for an item already placed puts it lower
    // down and moves later tiles.
    m_maxDict[std::to_string(column)] = y + side;
    CollectionViewLayoutAttributes attributes;
    attributes.indexPath = indexPath;
    attributes.frame = { x, y, side, side };
    return attributes;
}
