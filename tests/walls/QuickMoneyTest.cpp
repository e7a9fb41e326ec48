/*
 * Drives the offer-wall tab end to end through the WallsTab fixture. Each test scripts the
 * loopback server's getConfig reply, launches the app and opens the tab. It then checks the tiles,
 * the layout, the wall clients' call logs or the debug log. Table-driven tests call launch for
 * each row and app.reset() at the row's end, so every row gets a fresh app while the server, and
 * any reply scripted before the loop, carries over. Failure paths are checked as silent: no
 * overlay, no toast and no alert.
 */
#include "tests/walls/WallsFixture.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Font.h"
#include "platform/foundation/Log.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall2Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/services/OfferWall7Client.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIDriver.h"

#include <algorithm>
#include <chrono>
#include <functional>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The caption every tile's detail label must carry, whichever wall the tile stands for.
const char* const walls_rate = "汇率：100积分=1元人民币";

// Reads the key the app environment holds under name, so expectations match whatever the settings
// supply instead of a literal.
std::string walls_key(const char* name) { return AppEnvironment::shared().serviceKey(name); }

// Compares field by field within 1e-9 because tile sub-frames are derived by division, such as w /
// 3, and exact equality could fail on rounding.
void expectNear(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

}

// The server's list decides the tiles: known walls in its order, a wall named twice
// twice, unknown ids dropped; anything but a successful list leaves the grid empty
// and says nothing.
TEST_F(WallsTab, TilesFollowTheServersList)
{
    // Each row pairs a scripted getConfig reply with the expected tile titles and icon image names
    // in display order; empty vectors mean an empty grid.
    static const struct {
        const char* name;
        ScriptedReply reply;
        std::vector<std::string> titles;
        std::vector<std::string> pictures;
    } cases[] = {
        { "all four", wallList("1,2,5,7"), { "有米捞金任意门", "多盟捞金任意门", "点乐捞金任意门", "果盟捞金任意门" }, { "youmi", "duomeng", "dianle", "guomeng" } },
        { "unknown id dropped", wallList("7,3,1"), { "果盟捞金任意门", "有米捞金任意门" }, { "guomeng", "youmi" } },
        { "named twice", wallList("5,5"), { "点乐捞金任意门", "点乐捞金任意门" }, { "dianle", "dianle" } },
        { "only unknown ids", wallList("3,4"), {}, {} },
        { "no wall list", json(R"({"result":10000,"config":{}})"), {}, {} },
        { "other result", json(R"({"result":10001,"config":{"jfqList":[{"id":1}]}})"), {}, {} },
        { "failed request", failure(), {}, {} },
        { "not JSON", ScriptedReply(200, "application/json", "<html>"), {}, {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The reply is scripted before launch so that it is in place for the tab's request.
        server.replyToAction("getConfig", row.reply);
        launch();
        // Launch sends its own getConfig, so requests are cleared here and the count of 1 below
        // covers only the tab's request.
        server.clearRequests();
        openTab();
        EXPECT_EQ(sent("getConfig"), 1u);
        EXPECT_EQ(tileTitles(), row.titles);
        std::vector<std::string> pictures;
        for (const auto& cell : tiles()) {
            ASSERT_TRUE(cell);
            pictures.push_back(cell->iconImageView()->image() ? cell->iconImageView()->image()->name() : "<none>");
            EXPECT_EQ(cell->wallDetailLabel()->text(), walls_rate);
            EXPECT_EQ(cell->backgroundColor(), Color::white());
        }
        EXPECT_EQ(pictures, row.pictures);
        // Missing lists, other result codes, failed requests and non-JSON bodies must all stay
        // silent.
        EXPECT_FALSE(app->overlayShown());
        EXPECT_EQ(app->toastText(), std::nullopt);
        // Destroys this row's app so the next row launches from scratch; the server and its
        // scripted reply remain.
        app.reset();
    }
}

// While the tiles are on their way the spinner says "加载中" and lets touches through:
// the tab bar can still be used.
TEST_F(WallsTab, SpinnerWhileLoadingLetsTouchesThrough)
{
    // Launching first lets the update check's getConfig be answered normally; the held reply is
    // scripted only afterwards, so it catches the tab's request.
    launch();
    // The launch's update check asks for the configuration too: only the tab's is held.
    server.replyToAction("getConfig", wallList("1").heldUntilReleased());
    ASSERT_TRUE(UIDriver::tap(shell()->tabBar().buttons().at(1)));
    EXPECT_EQ(app->overlayText(), "加载中");
    // An empty problem string means the tap reached the first tab's button, so the spinner does
    // not swallow touches.
    EXPECT_EQ(UIDriver::tapProblem(*shell()->tabBar().buttons().at(0)), "");
    server.release(path("getConfig"));
    // Waits until the one wall has arrived before advancing, so the spinner's fade gets its full
    // second.
    ASSERT_TRUE(app->runUntil([&] { return walls()->dataArray() && walls()->dataArray()->size() == 1; }));
    app->advance(1s);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(tileTitles(), (std::vector<std::string> { "有米捞金任意门" }));
}

// The intro's height decides where the grid starts; fonts follow the screen's width.
TEST_F(WallsTab, LayoutFollowsTheScreen)
{
    // The first two rows expect the unscaled sizes 13 and 11; the third scales both by 375/320, so
    // 13 becomes about 15.23.
    static const struct {
        Size screen;
        double titleSize;
        double detailSize;
    } cases[] = {
        { TestApp::screen480, 13, 11 },
        { TestApp::screen568, 13, 11 },
        { TestApp::screen667, 375.0 / 320 * 13, 375.0 / 320 * 11 },
    };
    server.replyToAction("getConfig", wallList("1,2,5"));
    for (const auto& row : cases) {
        // Encodes the screen as width * 1000 + height so each row's trace differs; a 320 by 568
        // screen would trace as 320568.
        SCOPED_TRACE(row.screen.width * 1000 + row.screen.height);
        launch(row.screen);
        openTab();
        double W = row.screen.width;
        double H = row.screen.height;
        auto intro = std::dynamic_pointer_cast<Label>(UIDriver::findViewWithText(walls()->view(), "进入心仪的捞金任意门，开启轻松赚钱之旅\n动动手指，做任务，就能赚到零花钱哦!"));
        ASSERT_TRUE(intro);
        EXPECT_DOUBLE_EQ(intro->font().size, W / 320 * 11);
        EXPECT_EQ(intro->numberOfLines(), 0);
        // t is the intro text's own height, since the label's frame adds 10 to it.
        double t = intro->frame().height() - 10;
        // Two lines of text, measured as drawn.
        EXPECT_GT(t, 2 * intro->font().size);
        EXPECT_EQ(intro->frame(), (Rect { 0, 64, W, t + 10 }));
        const auto& grid = walls()->mainCollectionView();
        // The grid starts right under the intro at 64 + t + 10 and stops 49 above the bottom; with
        // t 30 on a 568-high screen its height is 568 - 49 - 104 = 415.
        EXPECT_EQ(grid->frame(), (Rect { 0, t + 74, W, H - 49 - (t + 74) }));
        EXPECT_EQ(grid->backgroundColor(), Color::rgb(239, 239, 239));

        auto cells = tiles();
        ASSERT_EQ(cells.size(), 3u);
        for (const auto& cell : cells) {
            ASSERT_TRUE(cell);
            double w = cell->frame().width();
            double h = cell->frame().height();
            // The icon is a square a third of the tile wide, placed at x = s so it is centred.
            double s = w / 3;
            // m splits evenly, top and bottom, the height left after the icon and 60 points of
            // labels; a 150 square tile gives s 50 and m 20.
            double m = (h - s - 60) / 2;
            expectNear(cell->iconImageView()->frame(), { s, m, s, s });
            // The title sits 10 below the icon with a 20 inset on each side; the detail label ends
            // m above the tile's bottom.
            expectNear(cell->wallLabel()->frame(), { 20, s + m + 10, w - 40, 20 });
            expectNear(cell->wallDetailLabel()->frame(), { 5, h - m - 20, w - 10, 20 });
            EXPECT_DOUBLE_EQ(cell->wallLabel()->font().size, row.titleSize);
            EXPECT_DOUBLE_EQ(cell->wallDetailLabel()->font().size, row.detailSize);
        }
        // Two square tiles a row.
        EXPECT_EQ(cells[0]->frame().width(), cells[0]->frame().height());
        // Tiles 0 and 1 share a row and tile 2 starts lower, which means two tiles per row.
        EXPECT_EQ(cells[0]->frame().y(), cells[1]->frame().y());
        EXPECT_GT(cells[2]->frame().y(), cells[0]->frame().y());
        app.reset();
    }
}

// Walls 2 and 7 are set up when the screen loads, with the network's ids from the
// settings and the phone number stored then; without one they get none.
TEST_F(WallsTab, WallClientsAreSetUpWithTheStoredPhoneNumber)
{
    // With no stored phone number, both walls are expected to get a null userId.
    static const struct {
        const char* name;
        std::optional<std::string> phone;
        Value userId;
    } cases[] = {
        { "logged in", "13700000000", Value("13700000000") },
        { "no phone number", std::nullopt, Value(nullptr) },
    };
    server.replyToAction("getConfig", wallList("2,7"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        launch(TestApp::screen568, row.phone);
        // No init before the tab opens: the clients are set up when the screen loads, not at
        // launch.
        EXPECT_EQ(OfferWall2Client::log().count("init"), 0);
        EXPECT_EQ(OfferWall7Client::log().count("init"), 0);
        openTab();
        ASSERT_TRUE(OfferWall2Client::log().last("init"));
        EXPECT_EQ(OfferWall2Client::log().last("init")->arguments, (Value { { "publisherId", walls_key("wall2.publisherId") }, { "userId", row.userId } }));
        // Wall 7 must receive exactly these four calls, once each and in this order.
        EXPECT_EQ(OfferWall7Client::log().names(), (std::vector<std::string> { "init", "setUserId", "setStatusBarHidden", "setUpdateTime" }));
        EXPECT_EQ(OfferWall7Client::log().last("init")->arguments, (Value { { "appId", walls_key("wall7.appId") } }));
        EXPECT_EQ(OfferWall7Client::log().last("setUserId")->arguments, (Value { { "userId", row.userId } }));
        EXPECT_EQ(OfferWall7Client::log().last("setStatusBarHidden")->arguments, (Value { { "hidden", false } }));
        EXPECT_EQ(OfferWall7Client::log().last("setUpdateTime")->arguments, (Value { { "seconds", 0 } }));
        app.reset();
    }
}

// A tap hands the user to that network's wall and nothing else: the wall stays over the
// tab until its 关闭, and closing it brings back the same tiles without a request, also
// after a visit to another tab.
TEST_F(WallsTab, TapOpensThatNetworksWallUntilItIsClosed)
{
    server.replyToAction("getConfig", wallList("1,2,5,7"));
    launch();
    openTab();
    const std::vector<std::string> all = { "有米捞金任意门", "多盟捞金任意门", "点乐捞金任意门", "果盟捞金任意门" };
    ASSERT_EQ(tileTitles(), all);
    auto screen = walls();
    // From here on every request counts, so the zero totals below show that tapping, closing and
    // switching tabs fetched nothing.
    server.clearRequests();

    // Row i describes the wall behind tile i in the 1,2,5,7 list order: the call its tap must log,
    // how to ask whether it is showing, and, for walls 2 and 5, the controller it must be
    // presented from.
    static const struct {
        const char* wall;
        const char* log;
        std::function<const ServiceCallLog&()> record;
        std::function<bool()> showing;
        std::function<std::shared_ptr<ViewController>()> presenter; // walls given a screen
    } cases[] = {
        { "有米积分墙", "showOffers", []() -> const ServiceCallLog& { return OfferWall1Client::shared().log(); },
            [] { return OfferWall1Client::shared().isShowing(); }, nullptr },
        { "多盟积分墙", "presentOfferWall", []() -> const ServiceCallLog& { return OfferWall2Client::log(); },
            [] { return OfferWall2Client::isShowing(); }, [] { return OfferWall2Client::presenter(); } },
        { "点乐积分墙", "showOffers", []() -> const ServiceCallLog& { return OfferWall5Client::shared().log(); },
            [] { return OfferWall5Client::shared().isShowing(); }, [] { return OfferWall5Client::shared().presenter(); } },
        { "果盟积分墙", "showWall", []() -> const ServiceCallLog& { return OfferWall7Client::log(); },
            [] { return OfferWall7Client::isShowing(); }, nullptr },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& row = cases[i];
        SCOPED_TRACE(row.wall);
        ASSERT_TRUE(app->tap(tiles().at(i)));
        ASSERT_TRUE(row.record().last(row.log));
        EXPECT_TRUE(row.showing());
        if (row.presenter) {
            EXPECT_EQ(row.presenter(), screen);
        }
        app->advance(1s);
        EXPECT_TRUE(app->viewWithText(row.wall));
        EXPECT_FALSE(app->viewWithText(all[i])) << "the wall covers the tab";

        // Five minutes pass before 关闭 to show that the wall does not close on its own.
        app->advance(std::chrono::minutes(5));
        ASSERT_TRUE(app->tapText("关闭"));
        EXPECT_FALSE(row.showing());
        app->advance(1s);
        EXPECT_FALSE(app->viewWithText(row.wall));
        // The same screen object and the same tiles after closing mean nothing was rebuilt.
        EXPECT_EQ(walls(), screen);
        EXPECT_EQ(tileTitles(), all);
        EXPECT_TRUE(app->viewWithText(all[i]));
    }
    // Only the last call of each kind is inspected, to check the options each wall was opened
    // with.
    EXPECT_EQ(OfferWall1Client::shared().log().last("showOffers")->arguments.value("modal", false), true);
    EXPECT_EQ(OfferWall2Client::log().last("presentOfferWall")->arguments.value("type", 0), 1);
    EXPECT_EQ(OfferWall7Client::log().last("showWall")->arguments, (Value { { "firstOption", false }, { "secondOption", false } }));
    EXPECT_EQ(server.requestCount(), 0u);

    // Leaving the tab and coming back must reuse the screen without a new getConfig.
    ASSERT_TRUE(tapTab(0));
    ASSERT_TRUE(tapTab(1));
    app->advance(1s);
    EXPECT_EQ(walls(), screen);
    EXPECT_EQ(tileTitles(), all);
    EXPECT_EQ(sent("getConfig"), 0u);
}

// Wall 7 reports a failure to the screen, which only writes it to the debug log.
TEST_F(WallsTab, WallSevenFailureGoesToTheLogOnly)
{
    std::vector<std::string> lines;
    // Collects log lines in memory; the sink is cleared before the assertions because the lambda
    // captures lines, a local, by reference.
    Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
    server.replyToAction("getConfig", wallList("7"));
    launch();
    openTab();
    // Arms a failure for the next show; the screen is expected to log exactly error=no offers.
    OfferWall7Client::failNextShow(ServiceError { 3, "no offers" });
    ASSERT_TRUE(app->tap(tiles().at(0)));
    app->runUntilIdle();
    Log::setSink(nullptr);
    EXPECT_FALSE(OfferWall7Client::isShowing());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error=no offers"), lines.end());
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(app->toastText(), std::nullopt);
    EXPECT_TRUE(app->visibleAlerts().empty());
}
