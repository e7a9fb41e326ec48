/*
 * Tests for the goods list screen, driven by scripted replies to the items action on the loopback
 * server. Each test calls start() for a fresh signed-in app with no recorded requests, then
 * scripts the reply, then opens the list. The list's own request goes out once the list is shown,
 * which is why the spinner is up straight after the push. The tests check the tiles the list lays
 * out from the reply, the toast or overlay it shows when no items arrive, and that a tapped tile
 * opens a detail screen that asks the server about that item.
 */
#include "tests/payout/PayoutFixture.h"

#include "platform/ui/CollectionView.h"
#include "rewards/DetailCommodityController.h"
#include "rewards/ExtractCollectionViewCell.h"
#include "rewards/ExtractViewController.h"
#include "support/Flashpane.h"

using namespace platform;
using namespace payout_test;

namespace {

// Item i gets id i and price i, with titles numbered from 1. So goodsReply(10) puts id 10 at index
// 9. With count 0, "items" is still present as an empty array, unlike the reply without a list
// tested below.
Value goodsReply(int count)
{
    Value items = Value::array();
    for (int i = 1; i <= count; ++i)
        items.push_back({ { "id", i }, { "title", "商品" + std::to_string(i) }, { "price", i }, { "picSmall", "" }, { "type", 1 } });
    return { { "items", items } };
}

// Title first, then price, so one comparison checks a whole tile against a two-entry row of the
// expected table.
std::vector<std::string> tileTexts(const std::shared_ptr<ExtractCollectionViewCell>& cell)
{
    return { cell->titleLabel()->text(), cell->priceLabel()->text() };
}

}

TEST_F(PayoutScreens, GoodsListShowsTheServersItemsAsTilesInItsOrder)
{
    start();
    // Each item tests a different conversion: an item with a picture URL, a fractional price 0.5
    // that should read "0.50元", and a null title next to a price sent as the text "3" that should
    // still get two decimals.
    server.replyToAction("lijinDuihuanItems",
        json({ { "items",
            {
                { { "id", 7 }, { "title", "支付宝10元" }, { "price", 10 }, { "picSmall", server.url("/pic/7.png") } },
                { { "id", 8 }, { "title", "一个很长很长很长很长很长很长的商品名字" }, { "price", 0.5 } },
                { { "id", 9 }, { "title", nullptr }, { "price", "3" } },
            } } }));
    auto list = std::make_shared<ExtractViewController>();
    app->navigationController()->pushViewController(list, false);
    // The spinner lets touches through, so the back button works while the list loads.
    EXPECT_EQ(app->overlayText(), "加载中");
    EXPECT_TRUE(Flashpane::shared()->interaction());
    // The idle run lets the reply arrive, and the extra second lets the spinner go, so the overlay
    // check below sees nothing left.
    app->runUntilIdle();
    app->advance(1s);

    EXPECT_EQ(list->title(), "商品列表");
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(app->toastText(), std::nullopt);
    ASSERT_EQ(list->dataArray().size(), 3u);
    auto cells = list->collectionView()->visibleCells();
    ASSERT_EQ(cells.size(), 3u);
    // Rows follow the server's order; the null title is expected as an empty string.
    static const std::vector<std::string> expected[] = {
        { "支付宝10元", "10.00元" },
        { "一个很长很长很长很长很长很长的商品名字", "0.50元" },
        { "", "3.00元" },
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        auto tile = std::dynamic_pointer_cast<ExtractCollectionViewCell>(cells[i]);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tileTexts(tile), expected[i]);
        // The picture over a 30-point strip; a long title keeps to its 100 points and the
        // price to the strip's last 50.
        double w = tile->bounds().width();
        double h = tile->bounds().height();
        EXPECT_EQ(tile->collectImageView()->frame(), Rect(0, 0, w, h - 30));
        EXPECT_EQ(tile->titleLabel()->frame(), Rect(0, h - 30, 100, 30));
        // The price rectangle starts at w - 50. The title's fixed 100 points therefore reach into
        // it only when a tile is narrower than 150 points.
        EXPECT_EQ(tile->priceLabel()->frame(), Rect(w - 50, h - 30, 50, 30));
        EXPECT_EQ(tile->priceLabel()->textAlignment(), TextAlignment::Right);
    }
    auto first = std::dynamic_pointer_cast<ExtractCollectionViewCell>(cells[0]);
    EXPECT_EQ(first->collectImageView()->imageURL(), server.url("/pic/7.png"));
    // An item without picSmall leaves its tile with an empty image URL rather than the first
    // tile's URL.
    EXPECT_EQ(std::dynamic_pointer_cast<ExtractCollectionViewCell>(cells[1])->collectImageView()->imageURL(), "");
}

TEST_F(PayoutScreens, GoodsListWithoutItemsSaysWhy)
{
    // The leave flag makes the server hold the reply, so the screen can be popped and destroyed
    // before the answer is released.
    static const struct {
        const char* name;
        ScriptedReply reply;
        bool leave; // goes back before the answer comes
        std::optional<std::string> toast;
        std::optional<std::string> overlay;
    } cases[] = {
        { "no items", json(goodsReply(0)), false, "暂无可提现的商品", std::nullopt },
        { "failed request", failure(), false, std::nullopt, "当前网络不给力呦!" },
        { "reply without a list", json(Value::object()), false, "暂无可提现的商品", std::nullopt },
        { "reply that is no object", json(Value::array()), false, std::nullopt, "当前网络不给力呦!" },
        { "left before an empty answer", json(goodsReply(0)), true, std::nullopt, std::nullopt },
        { "left before a failed answer", failure(), true, std::nullopt, "当前网络不给力呦!" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The held reply waits at this path; heldAt and release take the same key.
        const std::string gate = LoopbackServer::actionPath("lijinDuihuanItems");
        server.replyToAction("lijinDuihuanItems", c.leave ? c.reply.heldUntilReleased() : c.reply);
        auto list = std::make_shared<ExtractViewController>();
        // The weak pointer shows whether the controller is destroyed even though its request is
        // still pending.
        std::weak_ptr<ExtractViewController> weakList = list;
        app->navigationController()->pushViewController(list, false);
        if (c.leave) {
            app->navigationController()->popViewControllerAnimated(false);
            // Dropping the test's own strong reference leaves the controller alive only if the app
            // or the request still holds it.
            list.reset();
            // The screen is gone while its request waits at the server.
            app->runUntilIdle();
            EXPECT_TRUE(weakList.expired());
            // Exactly one request is parked at the gate before it is released into a screen that
            // no longer exists.
            EXPECT_EQ(server.heldAt(gate), 1u);
            server.release(gate);
        }
        app->runUntilIdle();
        app->advance(300ms); // past the spinner's fade
        EXPECT_EQ(app->toastText(), c.toast);
        EXPECT_EQ(app->overlayText(), c.overlay);
        // When the screen stayed, the failed or empty answer must leave no tiles; when it left,
        // the answer must not have revived it.
        if (!c.leave)
            EXPECT_TRUE(list->collectionView()->visibleCells().empty());
        else
            EXPECT_TRUE(weakList.expired());
        // The error text hides itself; nothing is left on the window.
        app->advance(3s);
        EXPECT_FALSE(app->overlayShown());
    }
}

TEST_F(PayoutScreens, EveryTileCanBeScrolledIntoSightAndOpensItsItem)
{
    start();
    // Ten items are more than one screen shows, so the last tile has to be scrolled to.
    server.replyToAction("lijinDuihuanItems", json(goodsReply(10)));
    auto list = app->open(std::make_shared<ExtractViewController>());
    ASSERT_EQ(list->dataArray().size(), 10u);

    // Dragging from y 520 up to y 80 over 10 steps scrolls the collection toward its end; the
    // second after it lets the scroll settle.
    app->swipe({ 160, 520 }, { 160, 80 }, 10);
    app->advance(1s);
    auto last = list->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(9, 0));
    ASSERT_TRUE(last);
    Rect onScreen = last->convertRectToView(last->bounds(), nullptr);
    // The tile must lie fully between 64 points from the top and the bottom of the 568-point
    // screen.
    EXPECT_LE(onScreen.maxY(), TestApp::screen568.height);
    EXPECT_GE(onScreen.minY(), 64);

    ASSERT_TRUE(app->tap(last));
    auto detail = app->topScreenAs<DetailCommodityController>();
    ASSERT_TRUE(detail);
    // The detail receives the same model object the list holds at index 9.
    EXPECT_EQ(detail->model(), list->dataArray()[9]);
    auto asked = server.requestsToAction("getDuiHuanItemInfoDetail");
    ASSERT_EQ(asked.size(), 1u);
    // Index 9 has id 10 because goodsReply numbers items from 1, and the detail sends that id as
    // form field itemId.
    EXPECT_EQ(asked[0].form()["itemId"], "10");

    // Back on the list, it is not asked for again.
    app->navigationController()->popViewControllerAnimated(false);
    app->runUntilIdle();
    // Still one request for the list: coming back reuses the loaded data instead of fetching
    // again.
    EXPECT_EQ(server.requestsToAction("lijinDuihuanItems").size(), 1u);
    EXPECT_EQ(list->dataArray().size(), 10u);
}
