#pragma once

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Geometry.h"

#include <map>
#include <string>
#include <vector>

// Equal square tiles in two columns, each tile going to the shorter column. Used as
// made, by the offer-wall grid and the payout item list.
class WallCollectionViewLayout : public platform::CollectionViewLayout {
public:
    WallCollectionViewLayout();

    platform::Size collectionViewContentSize() override;
    // Every scroll and resize lays the tiles out again.
    bool shouldInvalidateLayoutForBoundsChange(const platform::Rect& newBounds) override;
    // All tiles of section 0, whatever rectangle is asked for.
    std::vector<platform::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const platform::Rect& rect) override;
    // Places one tile in the shorter column and moves that column's bottom down.
    platform::CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const platform::IndexPath& indexPath) override;

    const platform::EdgeInsets& sectionInset() const { return m_sectionInset; }
    void setSectionInset(const platform::EdgeInsets& insets) { m_sectionInset = insets; }
    // Each column's bottom edge so far, keyed "0" (left) and "1" (right).
    const std::map<std::string, double>& maxDict() const { return m_maxDict; }
    void setMaxDict(std::map<std::string, double> dict) { m_maxDict = std::move(dict); }

private:
    static constexpr int columnCount = 2;
    static constexpr double spacing = 10;
    double tileSide() const;
    double bottom(int column) const;
    void resetColumns();

    platform::EdgeInsets m_sectionInset;
    std::map<std::string, double> m_maxDict;
};
