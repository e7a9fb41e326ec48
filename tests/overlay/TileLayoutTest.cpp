/*
 * Checks how the wall layout places tiles and sizes its content, and how the two-title top bar
 * behaves, inside the OverlayTest window. A data source that gives only a count drives a
 * collection view, and the tests read frames and content size back after layout, reload or
 * scrolling. The bar test taps its title buttons, records the numbers its callback reports, and
 * paints the bar to look for its bottom line.
 */
#include "tests/overlay/OverlayTest.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/UIDriver.h"
#include "support/TopView.h"
#include "support/WallCollectionViewLayout.h"

using namespace platform;

namespace {

// Reports `count` items for any section and returns no cell; these tests read only layout
// attributes, content size and the visible-cell list.
class Tiles : public CollectionViewDataSource {
public:
    int count { 0 };
    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&, const IndexPath&) override { return nullptr; }
};

}

TEST_F(OverlayTest, TilesFillTwoColumnsRowByRow)
{
    // Worked numbers for 320 wide: side 145 = (320 - 3 * 10) / 2, right x 165 = 10 + 145 + 10, and
    // 5 tiles take 3 rows, so the height is 10 + 3 * (145 + 10) = 475. One or two tiles make a
    // single row of 165.
    struct Case {
        double width;
        int count;
        double side;
        double rightX;
        double contentHeight;
    } cases[] = {
        { 320, 5, 145, 165, 475 },
        { 320, 1, 145, 165, 165 },
        { 320, 2, 145, 165, 165 },
        { 320, 6, 145, 165, 475 },
        { 375, 5, 172.5, 192.5, 3 * 182.5 + 10 },
        { 375, 1, 172.5, 192.5, 192.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.count) + " tiles");
        auto tiles = std::make_shared<Tiles>();
        tiles->count = c.count;
        auto layout = std::make_shared<WallCollectionViewLayout>();
        // The grid sits at y 64 in the window, but the frames it reports start at 10, so they are
        // in the grid's own content coordinates.
        auto grid = std::make_shared<CollectionView>(Rect { 0, 64, c.width, 400 }, layout);
        grid->setDataSource(tiles);
        window->addSubview(grid);
        grid->layoutIfNeeded();
        for (int item = 0; item < c.count; ++item) {
            auto placed = grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0));
            ASSERT_TRUE(placed) << item;
            int row = item / 2;
            // Even items go to x 10 and odd ones to rightX. Item 4 at 320 wide is in row 2: y = 10
            // + 2 * 155 = 330.
            Rect expected { item % 2 ? c.rightX : 10, 10 + row * (c.side + 10), c.side, c.side };
            EXPECT_EQ(placed->frame, expected) << item;
        }
        EXPECT_EQ(grid->contentSize(), Size({ c.width, c.contentHeight }));
        // Taking each grid out keeps grids from earlier cases from piling up in the shared window.
        grid->removeFromSuperview();
    }
}

TEST_F(OverlayTest, TileListThatEmptiesLosesItsHeight)
{
    auto tiles = std::make_shared<Tiles>();
    auto layout = std::make_shared<WallCollectionViewLayout>();
    auto grid = std::make_shared<CollectionView>(Rect { 0, 0, 320, 300 }, layout);
    grid->setDataSource(tiles);
    window->addSubview(grid);
    grid->layoutIfNeeded();
    // With no tiles the height is 10, which is only the top margin.
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 10);

    tiles->count = 7;
    grid->reloadData();
    // Seven tiles make four rows: 4 * 155 + 10 = 630.
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 4 * 155 + 10);
    // Scrolling lays every tile out again, from the top, without drifting.
    grid->setContentOffset({ 0, 200 });
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 4 * 155 + 10);
    // Item 6 is even and in row 3, so it is at x 10, y 10 + 3 * 155 = 475.
    EXPECT_EQ(grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(6, 0))->frame, Rect(10, 475, 145, 145));

    tiles->count = 0;
    grid->reloadData();
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 10);
    EXPECT_TRUE(grid->visibleCells().empty());
}

TEST_F(OverlayTest, TopViewTitlesActAsTwoTabs)
{
    // At 320 wide each of the two titles gets half the width, and the button frames are relative
    // to the bar.
    auto bar = std::make_shared<TopView>(Rect { 0, 64, 320, 44 }, std::vector<std::string> { "进行中", "已完成" });
    std::vector<int> picked;
    bar->setSelectedBtnIndex([&picked](int tag) { picked.push_back(tag); });
    window->addSubview(bar);
    auto first = UIDriver::findButtonWithTitle(window, "进行中");
    auto second = UIDriver::findButtonWithTitle(window, "已完成");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frame(), Rect(0, 0, 160, 44));
    EXPECT_EQ(second->frame(), Rect(160, 0, 160, 44));
    EXPECT_EQ(first->currentTitleColor(), TopView::selectedColor());
    EXPECT_EQ(second->currentTitleColor(), TopView::normalColor());

    ASSERT_TRUE(UIDriver::tap(second));
    EXPECT_EQ(second->currentTitleColor(), TopView::selectedColor());
    EXPECT_EQ(first->currentTitleColor(), TopView::normalColor());
    ASSERT_TRUE(UIDriver::tap(first));
    // The tags reported for the second and then the first title are 2 and 1, so they count from
    // one. The first title starts out selected without calling the callback.
    EXPECT_EQ(picked, std::vector<int>({ 2, 1 }));
    EXPECT_EQ(first->currentTitleColor(), TopView::selectedColor());

    RecordingPainter painter;
    painter.record(*bar);
    bool hairline = false;
    // y 64 + 44 is the bar's bottom edge in window coordinates, and x 320 is the full width.
    for (const auto& entry : painter.entries())
        if (entry.kind == PaintEntry::Kind::Line && entry.from.y == 64 + 44 && entry.to.x == 320)
            hairline = true;
    EXPECT_TRUE(hairline) << painter.describe();
}
