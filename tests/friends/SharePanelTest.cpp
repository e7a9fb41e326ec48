/*
 * Launches the app with the guided flag set, attaches a share panel to its window and checks the
 * table's frame, the backdrop's alpha, and each of the five cells' title, icon and height. Taps on
 * rows 1 and 3 reach the share block with their indices, while the fifth row shows the QR view
 * without calling the block. A tap outside the table then hides the QR view and calls the hidden
 * block once.
 */
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "rewards/FriendShareTableCell.h"
#include "rewards/FriendShareView.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using testing_support::TestApp;

// The spare share panel: five targets, the first four reported by row, the QR picture
// over the table, and a tap on the backdrop closing both.
TEST(FriendSharePanel, RowsReportTheirTargetAndTheBackdropCloses)
{
    TestApp app;
    app.setDefault("isGuided", Value("YES"));
    app.launch();
    auto panel = FriendShareView::initWithFriendShareView();
    std::vector<int> picked;
    int hidden = 0;
    panel->setShareBlock([&](int row) { picked.push_back(row); });
    panel->setShareHidden([&] { ++hidden; });
    app.window()->addSubview(panel);
    // Layout and table loading finish here, before any frame or visible cell is read.
    app.runUntilIdle();

    EXPECT_EQ(panel->tableView()->frame(), (Rect { 35, 159, 250, 250 }));
    EXPECT_DOUBLE_EQ(panel->backdrop()->alpha(), 0.4);
    static const char* const titles[] = { "微信", "朋友圈", "QQ", "QQ空间", "二维码" };
    static const char* const icons[] = { "icon_share_wechat", "icon_share_circle", "icon_share_qq", "icon_share_qqzone", "icon_share_qrcode" };
    auto cells = panel->tableView()->visibleCells();
    // Five rows of 50 points fill the table's 250-point height exactly, so every row is visible.
    ASSERT_EQ(cells.size(), 5u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto cell = std::dynamic_pointer_cast<FriendShareTableCell>(cells[i]);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), titles[i]);
        ASSERT_TRUE(cell->iconView()->image());
        EXPECT_EQ(cell->iconView()->image()->name(), icons[i]);
        EXPECT_EQ(cell->frame().height(), 50);
    }

    ASSERT_TRUE(app.tap(cells[1]));
    ASSERT_TRUE(app.tap(cells[3]));
    // The block gets indices in tap order.
    EXPECT_EQ(picked, (std::vector<int> { 1, 3 }));
    ASSERT_TRUE(app.tap(cells[4]));
    EXPECT_FALSE(panel->qrView()->isHidden());
    EXPECT_EQ(picked.size(), 2u);

    // The point (10, 10) lies above and to the left of the table's frame, which starts at (35,
    // 159).
    ASSERT_TRUE(app.tapPoint({ 10, 10 }));
    EXPECT_TRUE(panel->qrView()->isHidden());
    EXPECT_EQ(hidden, 1);
}
