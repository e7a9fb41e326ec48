/*
 * Checks a collection view against a layout that records its calls and a source of 20 items. The
 * fixture puts a 320 by 400 view at y 64 on the window, registers Tile under "tile", and sets one
 * Tiles object as both data source and delegate. The layout logs each prepare, elements and size
 * query, so a test can check the order of a layout pass. Tile logs the frame each new cell is made
 * with, so a test can see both the frames and how many cells scrolling creates.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/UIDriver.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// Squares of 150 in two columns, 10 apart, which notes what it is asked.
class GridLayout : public CollectionViewLayout {
public:
    std::vector<std::string> calls;
    bool invalidatesOnScroll { false };
    int items { 0 };

    // The item count is read only here, from section 0. Every later query therefore depends on
    // prepare having run first, and with no collection view the grid is empty.
    void prepareLayout() override
    {
        calls.push_back("prepare");
        items = collectionView() ? collectionView()->numberOfItemsInSection(0) : 0;
    }
    // Ignores the rect and returns every item, so choosing the visible cells is left to the
    // collection view.
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect&) override
    {
        calls.push_back("elements");
        std::vector<CollectionViewLayoutAttributes> all;
        for (int i = 0; i < items; ++i)
            all.push_back(layoutAttributesForItemAtIndexPath({ 0, i }));
        return all;
    }
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& path) override
    {
        // The column is row % 2 and the line is row / 2, each a step of 160 (150 plus a 10 gap)
        // after a margin of 10. Item 3 gives x = 10 + 160 = 170 and y = 10 + 1 × 160 = 170.
        return { path, { 10.0 + (path.row % 2) * 160, 10.0 + (path.row / 2) * 160, 150, 150 } };
    }
    Size collectionViewContentSize() override
    {
        calls.push_back("size");
        // Lines of two are rounded up. 20 items give 10 + 10 × 160 = 1610, and 1 item gives 10 +
        // 160 = 170.
        return { 320, 10 + ((items + 1) / 2) * 160.0 };
    }
    // When false, a scroll only asks for elements again. When true, the layout is prepared again
    // first.
    bool shouldInvalidateLayoutForBoundsChange(const Rect&) override { return invalidatesOnScroll; }
};

class Tile : public CollectionViewCell {
public:
    explicit Tile(const Rect& frame)
        : CollectionViewCell(frame)
    {
        madeWith.push_back(frame);
    }
    // Static because cells are made inside the collection view. It outlives each test, which is
    // why SetUp clears it.
    static inline std::vector<Rect> madeWith;
    int item { -1 };
};

class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count { 20 };
    std::vector<IndexPath> selected;
    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override
    {
        // The cast holds because Tile is the only class registered under "tile".
        auto tile = std::static_pointer_cast<Tile>(view.dequeueReusableCell("tile", path));
        tile->item = path.row;
        return tile;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override { selected.push_back(path); }
};

class CollectionViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Tile::madeWith.clear();
        grid = std::make_shared<CollectionView>(Rect { 0, 64, 320, 400 }, layout);
        grid->registerClass<Tile>("tile");
        grid->setDataSource(tiles);
        grid->setDelegate(tiles);
        window->addSubview(grid);
    }
    std::vector<int> visibleItems()
    {
        std::vector<int> items;
        for (auto& cell : grid->visibleCells())
            items.push_back(std::static_pointer_cast<Tile>(cell)->item);
        return items;
    }
    std::shared_ptr<GridLayout> layout = std::make_shared<GridLayout>();
    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
    std::shared_ptr<CollectionView> grid;
};

}

TEST_F(CollectionViewTest, ALayoutPassPreparesPlacesThenSizesAndCellsAreMadeWithTheirFrames)
{
    // The 400-tall view shows the lines at 10, 170 and 330, which hold items 0 to 5.
    EXPECT_EQ(visibleItems(), (std::vector<int> { 0, 1, 2, 3, 4, 5 })); // rows at 10, 170, 330
    EXPECT_EQ(layout->calls, (std::vector<std::string> { "prepare", "elements", "size" }));
    EXPECT_EQ(grid->contentSize(), (Size { 320, 1610 }));
    ASSERT_EQ(Tile::madeWith.size(), 6u);
    EXPECT_EQ(Tile::madeWith[3], (Rect { 170, 170, 150, 150 }));
    EXPECT_EQ(grid->cellForItemAtIndexPath({ 0, 3 })->frame(), (Rect { 170, 170, 150, 150 }));
}

TEST_F(CollectionViewTest, ScrollingAsksTheLayoutAgainAndReusesCells)
{
    grid->visibleCells();
    for (bool invalidates : { false, true }) {
        SCOPED_TRACE(invalidates);
        layout->invalidatesOnScroll = invalidates;
        layout->calls.clear();
        // The first pass moves to 960; the second, which invalidates, returns to 0 and so must
        // prepare again.
        grid->setContentOffset({ 0, invalidates ? 0.0 : 960.0 });
        EXPECT_EQ(layout->calls.front(), invalidates ? "prepare" : "elements");
    }
    // 1210 plus 400 reaches 1610, the end of content. That shows the lines at 1130, 1290 and 1450,
    // which hold items 14 to 19.
    grid->setContentOffset({ 0, 1210 });
    EXPECT_EQ(visibleItems(), (std::vector<int> { 14, 15, 16, 17, 18, 19 }));
    // Twenty items shown across all this scrolling with at most 10 tiles made means cells were
    // reused.
    EXPECT_LE(Tile::madeWith.size(), 10u);
}

TEST_F(CollectionViewTest, TapOnATileSelectsItsItem)
{
    ASSERT_TRUE(UIDriver::tap(grid->cellForItemAtIndexPath({ 0, 3 })));
    EXPECT_EQ(tiles->selected, (std::vector<IndexPath> { { 0, 3 } }));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({ 0, 3 })->isSelected());

    // A reload with fewer items drops the cells and the selection of the others.
    tiles->count = 1;
    grid->reloadSections({ 0 });
    EXPECT_EQ(visibleItems(), (std::vector<int> { 0 }));
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    // One item leaves one line: 10 + 160 = 170.
    EXPECT_EQ(grid->contentSize().height, 170);
}
