#include "tests/profit/ProfitFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIDriver.h"
#include "rewards/CongraImageView.h"
#include "rewards/DialView.h"

#include <cmath>
#include <numbers>

using namespace platform;
using namespace std::chrono_literals;

namespace {

}

// The lucky draw as the user meets it: the panel's "免费抽奖" row, the cover over the
// whole window, the wheel, the spin and the win.
class LuckyDraw : public ProfitTab {
protected:
    // Opens the draw from the panel and waits for the count.
    void openDraw()
    {
        ASSERT_TRUE(app->tapTag(MyMiddleView::luckyDrawTag, panel()));
        ASSERT_TRUE(app->runUntil([&] { return profit()->dView() || profit()->failImgeView(); }));
        // The spinner fades before the pointer under it can be tapped.
        app->advance(1s);
    }
    // A tap that does not wait for the replies it asks for (TestApp's taps run until
    // every request has its answer).
    bool tapNow(const std::shared_ptr<View>& view) { return UIDriver::tap(view); }
    static bool reachable(const std::shared_ptr<View>& view) { return view && UIDriver::tapProblem(*view).empty(); }
    std::shared_ptr<View> drawRow() const { return app->viewWithTag(MyMiddleView::luckyDrawTag, panel()); }
    std::shared_ptr<DialView> wheel() const { return profit()->dView(); }
    bool onWindow(const std::shared_ptr<View>& view) const { return view && view->window() == app->window().get(); }
    std::size_t winPictures() const { return findViews<CongraImageView>(app->window()).size(); }
    // The pointer's turn on screen now, in radians.
    std::optional<double> pointerTurn() const
    {
        auto value = wheel()->image2()->layer().presentationValue("transform.rotation.z");
        return value ? std::optional(value->front()) : std::nullopt;
    }
    // Taps the pointer; the tap returns once the server's draw has been handled.
    void drawOnce() { ASSERT_TRUE(app->tap(wheel()->image2())); }
};

// The count decides between the wheel and the picture for an account without draws;
// either sits on the cover with the close button, sized for the screen.
TEST_F(LuckyDraw, CountShowsTheWheelOrTheNoDrawPicture)
{
    static const struct {
        const char* name;
        Size screen;
        ScriptedReply count;
        bool wheel;
        Rect frame;
    } cases[] = {
        { "three draws", TestApp::screen568, json(R"({"times":3})"), true, { 40.5, 124, 239, 239 } },
        { "one as text, small screen", TestApp::screen480, json(R"({"times":"1"})"), true, { 60, 110, 200, 200 } },
        { "none", TestApp::screen568, json(R"({"times":0})"), false, { 4.5, 184, 311, 200 } },
        { "failed, small screen", TestApp::screen480, failure(), false, { 24.5, 120, 271, 170 } },
        { "missing", TestApp::screen568, json("{}"), false, { 4.5, 184, 311, 200 } },
        { "below zero", TestApp::screen568, json(R"({"times":-2})"), false, { 4.5, 184, 311, 200 } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("getIosLotteryInfo", row.count.heldUntilReleased());
        launch(row.screen);
        ASSERT_TRUE(tapNow(drawRow()));

        // Waiting for the count: cover, spinner and close button.
        auto cover = profit()->coverView();
        ASSERT_TRUE(onWindow(cover));
        EXPECT_EQ(cover->frame(), (Rect { { 0, 0 }, row.screen }));
        EXPECT_EQ(cover->backgroundColor(), Color::rgb(40, 40, 40));
        EXPECT_DOUBLE_EQ(cover->alpha(), 0.9);
        EXPECT_EQ(app->overlayText(), "加载中");
        auto close = profit()->btn();
        ASSERT_TRUE(onWindow(close));
        EXPECT_EQ(close->frame(), (Rect { 256, row.screen.height / 6, 30, 30 }));
        EXPECT_EQ(imageName(close->currentBackgroundImage()), "whiteCancelBtn");
        // The tab behind cannot be reached.
        EXPECT_FALSE(reachable(drawRow()));

        server.release(path("getIosLotteryInfo"));
        ASSERT_TRUE(app->runUntil([&] { return profit()->dView() || profit()->failImgeView(); }));
        app->advance(1s);
        EXPECT_FALSE(app->overlayShown());
        if (row.wheel) {
            ASSERT_TRUE(onWindow(wheel()));
            EXPECT_FALSE(profit()->failImgeView());
            EXPECT_EQ(wheel()->frame(), row.frame);
            EXPECT_EQ(imageName(wheel()->image1()->image()), "yuanpan");
            EXPECT_EQ(wheel()->image2()->frame().size, (Size { 150, 150 }));
            EXPECT_EQ(wheel()->image2()->frame().center(), (Point { row.frame.width() / 2, row.frame.height() / 2 }));
            EXPECT_FALSE(wheel()->resultString());
        } else {
            ASSERT_TRUE(onWindow(profit()->failImgeView()));
            EXPECT_FALSE(wheel());
            EXPECT_EQ(profit()->failImgeView()->frame(), row.frame);
            EXPECT_EQ(imageName(profit()->failImgeView()->image()), "rewardResult");
        }

        // The close button takes every view of the draw off the window.
        ASSERT_TRUE(app->tap(close));
        EXPECT_FALSE(cover->window());
        EXPECT_FALSE(close->window());
        EXPECT_FALSE(wheel() && wheel()->window());
        EXPECT_FALSE(profit()->failImgeView() && profit()->failImgeView()->window());
        EXPECT_TRUE(reachable(drawRow()));
        app.reset();
    }
}

// The pointer turns five times and stops on the prize the server drew; 1.5 seconds
// later the win picture takes the wheel's place and the strip shows the new balance.
TEST_F(LuckyDraw, SpinStopsOnThePrizeAndTheWinFollows)
{
    static const struct {
        const char* result;
        const char* prize;
        int degrees;
    } cases[] = {
        { "4", "1", 0 },
        { "8", "10", 86 },
        { "0", "0.05", 40 },
        { "\"6\"", "3", 176 },
    };
    server.replyToAction("getIosLotteryInfo", json(R"({"times":3})"));
    launch();
    auto archived = readArchive()->lijin();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.prize);
        server.replyToAction("doIosLottery", json(std::string(R"({"result":)") + row.result + "}"));
        server.replyToAction("myMoney", json(std::string(R"({"userMoney":{"lijin":)") + row.prize + R"(},"todayGain":)" + row.prize + "}"));
        openDraw();
        std::size_t moneyAsked = sent("myMoney");
        ASSERT_TRUE(app->tap(wheel()->image2()));
        ASSERT_TRUE(app->runUntil([&] { return wheel()->image2()->layer().animationForKey(DialView::animationKey) != nullptr; }));
        EXPECT_EQ(wheel()->resultString(), row.prize);
        auto spin = wheel()->image2()->layer().animationForKey(DialView::animationKey);
        EXPECT_EQ(spin->timingFunction(), TimingFunction::easeInEaseOut());
        EXPECT_EQ(pointerTurn(), 0.0);

        float stop = static_cast<float>(row.degrees * std::numbers::pi / 180 + 10 * std::numbers::pi);
        app->advance(1s);
        EXPECT_GT(*pointerTurn(), 0);
        EXPECT_LT(*pointerTurn(), stop);
        app->advance(1s);
        EXPECT_EQ(pointerTurn(), static_cast<double>(stop));

        // The pointer rests on the prize.
        app->advance(1499ms);
        EXPECT_EQ(pointerTurn(), static_cast<double>(stop));
        EXPECT_TRUE(onWindow(wheel()));
        EXPECT_EQ(winPictures(), 0u);
        app->advance(1ms);
        EXPECT_FALSE(wheel()->window());
        auto win = profit()->resultImageView();
        ASSERT_TRUE(onWindow(win));
        EXPECT_EQ(win->frame(), (Rect { 29.5, 134, 261, 261 }));
        EXPECT_EQ(imageName(win->image()), "congraImg");
        EXPECT_EQ(win->prizeLabel()->text(), std::string(row.prize) + " 元");
        EXPECT_TRUE(onWindow(profit()->coverView()));
        EXPECT_TRUE(onWindow(profit()->btn()));

        // The strip follows while the picture is up; the archive waits for the next visit.
        std::string amount = Values::format("%.2f", std::stod(row.prize));
        ASSERT_TRUE(app->runUntil([&] { return stripText(ProfitView::totalTag) == amount; }));
        EXPECT_EQ(sent("myMoney"), moneyAsked + 1);
        EXPECT_EQ(stripText(ProfitView::todayTag), amount);
        EXPECT_EQ(readArchive()->lijin(), archived);
        EXPECT_TRUE(onWindow(win));

        ASSERT_TRUE(app->tap(profit()->btn()));
        EXPECT_EQ(winPictures(), 0u);
    }
}

// No draw left, a number the dial has no prize for, or no answer at all: the pointer
// stays still and the wheel waits for another tap. Only the missing answer says so.
TEST_F(LuckyDraw, ResultsWithoutAPrizeLeaveTheWheelReady)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
        const char* message;
    } cases[] = {
        { "no draw left", json(R"({"result":71001})"), nullptr },
        { "beyond the dial", json(R"({"result":9})"), nullptr },
        { "below the dial", json(R"({"result":-1})"), nullptr },
        { "no result", json("{}"), "当前网络不给力呦!" },
        { "failed", failure(), "当前网络不给力呦!" },
    };
    server.replyToAction("getIosLotteryInfo", json(R"({"times":3})"));
    launch();
    openDraw();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("doIosLottery", row.reply);
        drawOnce();
        app->runUntilIdle();
        EXPECT_EQ(app->overlayText(), row.message ? std::optional<std::string>(row.message) : std::nullopt);
        EXPECT_FALSE(wheel()->image2()->layer().animationForKey(DialView::animationKey));
        app->advance(5s);
        EXPECT_TRUE(onWindow(wheel()));
        EXPECT_EQ(winPictures(), 0u);
        EXPECT_FALSE(wheel()->resultString());
    }
}

// A tap during a spin draws again and starts the pointer from the top; only the last
// spin reports its prize, so one win picture shows, and closing leaves none behind.
TEST_F(LuckyDraw, ASecondSpinStartsFromTheTopAndOnlyItWins)
{
    server.replyToAction("getIosLotteryInfo", json(R"({"times":3})"));
    launch();
    openDraw();
    server.replyToAction("doIosLottery", json(R"({"result":4})"));
    drawOnce();
    app->advance(1s);
    ASSERT_GT(*pointerTurn(), 0);

    server.replyToAction("doIosLottery", json(R"({"result":8})"));
    drawOnce();
    EXPECT_EQ(pointerTurn(), 0.0);
    EXPECT_EQ(wheel()->resultString(), "10");
    // Where the first spin would have ended and rested: nothing is shown for it.
    app->advance(2500ms);
    EXPECT_EQ(winPictures(), 0u);
    EXPECT_TRUE(onWindow(wheel()));
    app->advance(1s);
    ASSERT_EQ(winPictures(), 1u);
    EXPECT_EQ(profit()->resultImageView()->prizeLabel()->text(), "10 元");
    app->advance(10s);
    EXPECT_EQ(winPictures(), 1u);

    ASSERT_TRUE(app->tap(profit()->btn()));
    EXPECT_EQ(winPictures(), 0u);
    EXPECT_FALSE(findView<DialView>(app->window()));
}

// Whatever is on its way when the user closes the draw shows nothing afterwards: a
// count, or a spin's win (whose balance still reaches the strip). A draw opened again
// meanwhile shows one wheel, its own.
TEST_F(LuckyDraw, ClosingStopsWhatIsOnItsWay)
{
    server.replyToAction("getIosLotteryInfo", json(R"({"times":3})").heldUntilReleased());
    launch();
    ASSERT_TRUE(tapNow(drawRow()));
    ASSERT_TRUE(tapNow(profit()->btn()));
    ASSERT_TRUE(tapNow(drawRow()));
    ASSERT_TRUE(tapNow(profit()->btn()));
    app->runUntilIdle();
    EXPECT_EQ(server.heldAt(path("getIosLotteryInfo")), 2u);
    server.release(path("getIosLotteryInfo"));
    app->runUntilIdle();
    app->advance(1s);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_FALSE(findView<DialView>(app->window()));
    EXPECT_TRUE(reachable(drawRow()));

    // Closed during the spin: no picture comes, the strip learns of the win all the same.
    openDraw();
    server.replyToAction("doIosLottery", json(R"({"result":7})"));
    server.replyToAction("myMoney", json(R"({"userMoney":{"lijin":42}})"));
    drawOnce();
    ASSERT_TRUE(app->tap(profit()->btn()));
    app->advance(4s);
    EXPECT_EQ(stripText(ProfitView::totalTag), "42.00");
    EXPECT_EQ(winPictures(), 0u);
    EXPECT_FALSE(findView<DialView>(app->window()));
}

// Closed during a spin, and within the 3.5 seconds to its win the user opens the ad
// pop-up, or the draw again (and has no draws left): the win belongs to the closed draw
// and shows over neither. The strip still learns of it.
TEST_F(LuckyDraw, AWinAfterClosingStaysOffWhatOpensNext)
{
    static const struct {
        const char* name;
        int row;
    } cases[] = {
        { "the ad pop-up", MyMiddleView::adTag },
        { "the draw again", MyMiddleView::luckyDrawTag },
    };
    server.replyToAction("iosAdList", json(R"({"adList":[{"id":35,"title":"试玩得礼金","detailsContent":"下载后试玩三分钟","lijin":0.5,"url":"http://127.0.0.1/ad.html"}]})"));
    server.replyToAction("doIosLottery", json(R"({"result":5})"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("getIosLotteryInfo", json(R"({"times":1})"));
        server.replyToAction("myMoney", json(R"({"userMoney":{"lijin":1}})"));
        launch();
        openDraw();
        server.replyToAction("getIosLotteryInfo", json(R"({"times":0})"));
        server.replyToAction("myMoney", json(R"({"userMoney":{"lijin":42}})"));
        drawOnce();
        app->advance(1s);
        ASSERT_TRUE(app->tap(profit()->btn()));

        ASSERT_TRUE(app->tapTag(row.row, panel()));
        auto cover = profit()->coverView();
        ASSERT_TRUE(onWindow(cover));
        auto top = app->window()->subviews().back();
        // Past the end of the spin and its rest.
        app->advance(3s);
        ASSERT_TRUE(app->runUntil([&] { return stripText(ProfitView::totalTag) == "42.00"; }));
        EXPECT_EQ(winPictures(), 0u);
        EXPECT_EQ(app->window()->subviews().back(), top);
        EXPECT_TRUE(onWindow(cover));
        app.reset();
    }
}
