#include "tests/overlay/OverlayTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/UIDriver.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace platform;

namespace {

Size measured(const std::string& text)
{
    return TextMeasurer::boundingSize(text, Font::boldSystemFont(16), 200, 300);
}

}

TEST_F(OverlayTest, TimedTextsStayForTheirDelayThenFadeOut)
{
    struct Case {
        const char* text;
        std::chrono::microseconds delay;
        void (*show)(const std::optional<std::string>&);
    } cases[] = {
        { "当前网络不给力呦!", 1150ms, &Flashpane::showSuccess },
        { "当前网络不给力呦!", 1150ms, &Flashpane::showError },
        { "请输入密码", 950ms, &Flashpane::showSuccess },
        { "操作失败", 900ms, &Flashpane::showError },
        // Counted in UTF-16 units: the emoji takes two.
        { "好😀", 850ms, &Flashpane::showSuccess },
        { "", 700ms, &Flashpane::showSuccess },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.show(std::string(c.text));
        auto hud = Flashpane::shared()->hud();
        ASSERT_TRUE(overlayOnScreen());
        EXPECT_FALSE(Flashpane::shared()->spinner()->isAnimating());
        advance(150ms);
        EXPECT_DOUBLE_EQ(hud->presentationAlpha(), 1); // popped in
        advance(c.delay - 150ms - 1us);
        EXPECT_TRUE(overlayOnScreen());
        EXPECT_DOUBLE_EQ(hud->presentationAlpha(), 1);
        advance(1us);
        // The fade has begun; the overlay counts as shown until it ends.
        EXPECT_TRUE(overlayOnScreen());
        advance(75ms);
        EXPECT_LT(hud->presentationAlpha(), 1);
        EXPECT_GT(hud->presentationAlpha(), 0);
        advance(75ms - 1us);
        EXPECT_TRUE(overlayOnScreen());
        advance(1us);
        EXPECT_FALSE(Flashpane::shared()->isShown());
        EXPECT_EQ(hud->superview(), nullptr);
        EXPECT_EQ(Flashpane::shared()->hud(), nullptr);
        EXPECT_EQ(Flashpane::shared()->label(), nullptr);
        EXPECT_TRUE(UIDriver::textsOnScreen(*window).empty());
    }
}

TEST_F(OverlayTest, ProgressStaysUntilDismissed)
{
    Flashpane::show(std::string("加载中"));
    advance(60s);
    ASSERT_TRUE(overlayOnScreen());
    EXPECT_TRUE(Flashpane::shared()->spinner()->isAnimating());
    EXPECT_EQ(UIDriver::textsOnScreen(*window), std::vector<std::string> { "加载中" });
    Flashpane::dismiss();
    advance(150ms);
    EXPECT_FALSE(Flashpane::shared()->isShown());
    EXPECT_TRUE(UIDriver::textsOnScreen(*window).empty());
    // Dismissing again, or with nothing shown, does nothing.
    Flashpane::dismiss();
    advance(1s);
    EXPECT_FALSE(Flashpane::shared()->isShown());
}

TEST_F(OverlayTest, SuccessReplacesProgressAtOnceAndHidesAfterItsOwnDelay)
{
    Flashpane::show(std::string("加载中"));
    advance(500ms);
    auto hud = Flashpane::shared()->hud();
    Flashpane::showSuccess(std::string("成功"));
    // Same box, no pop-in: text only, straight away.
    EXPECT_EQ(Flashpane::shared()->hud(), hud);
    EXPECT_DOUBLE_EQ(hud->presentationAlpha(), 1);
    EXPECT_FALSE(Flashpane::shared()->spinner()->isAnimating());
    EXPECT_TRUE(Flashpane::shared()->spinner()->isHidden());
    EXPECT_EQ(UIDriver::textsOnScreen(*window), std::vector<std::string> { "成功" });
    EXPECT_DOUBLE_EQ(hud->bounds().height(), measured("成功").height + 60);
    advance(800ms - 1us); // 2 characters: 0.8 s
    EXPECT_DOUBLE_EQ(hud->presentationAlpha(), 1);
    advance(1us + 150ms);
    EXPECT_FALSE(Flashpane::shared()->isShown());
}

TEST_F(OverlayTest, EarlierTimedHideTakesDownALaterProgressShow)
{
    Flashpane::showSuccess(std::string("当前网络不给力呦!"));
    advance(500ms);
    Flashpane::show(std::string("加载中"));
    EXPECT_TRUE(Flashpane::shared()->spinner()->isAnimating());
    advance(800ms);
    EXPECT_FALSE(Flashpane::shared()->isShown());
    EXPECT_TRUE(UIDriver::textsOnScreen(*window).empty());
}

TEST_F(OverlayTest, MessageShownWhileTheLastOneFadesStaysVisible)
{
    // A screen dismisses its progress and then shows the server's error text.
    Flashpane::show(std::string("加载中"));
    advance(300ms);
    Flashpane::dismiss();
    advance(50ms);
    Flashpane::showError(std::string("密码错误"));
    advance(150ms);
    ASSERT_TRUE(overlayOnScreen());
    EXPECT_DOUBLE_EQ(Flashpane::shared()->hud()->presentationAlpha(), 1);
    EXPECT_EQ(UIDriver::textsOnScreen(*window), std::vector<std::string> { "密码错误" });
    advance(900ms - 150ms - 1us);
    EXPECT_TRUE(overlayOnScreen());
    advance(1us + 150ms);
    EXPECT_FALSE(Flashpane::shared()->isShown());
}

TEST_F(OverlayTest, BlockingFollowsTheShowThatPutTheBoxOnScreen)
{
    struct Case {
        const char* what;
        std::function<void()> first;
        std::function<void()> later; // while the first is still shown
        bool blocks;
    } cases[] = {
        { "progress, touches pass", [] { Flashpane::show(std::string("加载中")); }, {}, false },
        { "progress, blocking", [] { Flashpane::showInteraction(std::string("加载中"), false); }, {}, true },
        { "timed text, blocking", [] { Flashpane::showSuccessInteraction(std::string("请稍候"), false); }, {}, true },
        { "a later passing show keeps the block", [] { Flashpane::showInteraction(std::string("加载中"), false); },
            [] { Flashpane::show(std::string("仍在加载")); }, true },
        { "a later blocking show adds none", [] { Flashpane::show(std::string("加载中")); },
            [] { Flashpane::showErrorInteraction(std::string("出错了"), false); }, false },
    };
    int taps = 0;
    auto button = cornerButton(&taps);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taps = 0;
        c.first();
        advance(200ms);
        if (c.later)
            c.later();
        UIDriver::tapPoint(UIDriver::centerInWindow(*button));
        EXPECT_EQ(taps, c.blocks ? 0 : 1);
        EXPECT_EQ(UIDriver::tap(button), !c.blocks);
        Flashpane::dismiss();
        advance(150ms - 1us);
        // Still blocked during the fade.
        taps = 0;
        UIDriver::tapPoint(UIDriver::centerInWindow(*button));
        EXPECT_EQ(taps, c.blocks ? 0 : 1);
        advance(1us);
        EXPECT_FALSE(Flashpane::shared()->isShown());
        EXPECT_EQ(Flashpane::shared()->background(), nullptr);
        taps = 0;
        EXPECT_TRUE(UIDriver::tap(button));
        EXPECT_EQ(taps, 1);
        advance(2s); // let any timed hide fall due on a hidden overlay
    }
}

TEST_F(OverlayTest, BoxSizeFollowsTheText)
{
    const std::string longText = "当前网络不给力呦!请检查网络设置后再试一次,或者稍后再来,谢谢您的耐心等待";
    ASSERT_GT(measured("当前网络不给力呦!").width + 24, 100) << "the middle row needs a text wider than 76 points";
    ASSERT_GT(measured(longText).height, measured("好").height) << "the long row needs a text that wraps";

    struct Case {
        const char* what;
        std::optional<std::string> text;
    } cases[] = {
        { "short", std::string("好") },
        { "wider than 76 points", std::string("当前网络不给力呦!") },
        { "wraps at 200 points", longText },
        { "no text", std::nullopt },
        { "empty text", std::string() },
    };
    for (bool spin : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (spin ? ", spinner" : ", text only"));
            if (spin)
                Flashpane::show(c.text);
            else
                Flashpane::showSuccess(c.text);
            auto pane = Flashpane::shared();
            Rect box = pane->hud()->bounds();
            Rect label = pane->label()->frame();
            if (!c.text || c.text->empty()) {
                EXPECT_EQ(box, Rect(0, 0, 100, 100));
                EXPECT_TRUE(pane->label()->isHidden());
                EXPECT_EQ(label.size, Size {});
            } else {
                Size text = measured(*c.text);
                double width = std::max(100.0, text.width + 24);
                EXPECT_DOUBLE_EQ(box.width(), width);
                EXPECT_DOUBLE_EQ(box.height(), text.height + 60);
                EXPECT_LE(box.width(), 224);
                EXPECT_FALSE(pane->label()->isHidden());
                if (text.width + 24 < 100)
                    EXPECT_EQ(label.size, Size({ 100, text.height }));
                else
                    EXPECT_EQ(label.size, Size({ text.width, text.height }));
                if (spin)
                    EXPECT_DOUBLE_EQ(label.y(), 50);
                else
                    EXPECT_EQ(pane->label()->center(), Point({ width / 2, std::max(44.0, box.height() / 2) }));
            }
            // The spinner sits near the top; the box is centred on the screen.
            EXPECT_EQ(pane->spinner()->center(), Point({ box.width() / 2, 37.0 / 2 + 7 }));
            EXPECT_EQ(pane->hud()->center(), Point({ 160, 284 }));
            Flashpane::dismissWithAnimation();
            EXPECT_FALSE(pane->isShown());
            EXPECT_EQ(pane->hud(), nullptr);
            advance(2s);
        }
    }
}

TEST_F(OverlayTest, BoxMovesAboveTheKeyboardAndTurnsWithTheStatusBar)
{
    Keyboard::shared().show();
    Flashpane::show(std::string("加载中"));
    auto hud = Flashpane::shared()->hud();
    EXPECT_EQ(hud->center(), Point({ 160, (568 - 216) / 2.0 }));
    Keyboard::shared().hide();
    advance(125ms);
    EXPECT_GT(hud->presentationCenter().y, (568 - 216) / 2.0);
    EXPECT_LT(hud->presentationCenter().y, 284);
    advance(125ms);
    EXPECT_EQ(hud->presentationCenter(), Point({ 160, 284 }));
    Keyboard::shared().show();
    advance(250ms);
    EXPECT_EQ(hud->presentationCenter(), Point({ 160, (568 - 216) / 2.0 }));

    Application::shared().setStatusBarOrientation(InterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(hud->transform().approximatelyEquals(AffineTransform::rotation(-std::numbers::pi / 2)));
    Application::shared().setStatusBarOrientation(InterfaceOrientation::PortraitUpsideDown);
    EXPECT_TRUE(hud->transform().approximatelyEquals(AffineTransform::rotation(std::numbers::pi)));
    Application::shared().setStatusBarOrientation(InterfaceOrientation::Portrait);
    EXPECT_TRUE(hud->transform().isIdentity());

    // Once hidden the overlay no longer listens; the next show listens again.
    Flashpane::dismiss();
    advance(150ms);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Keyboard::willShowNotification), 0u);
    Flashpane::show(std::string("加载中"));
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Keyboard::willShowNotification), 1u);
}

TEST_F(OverlayTest, OverlayGoesOnTheDelegatesWindow)
{
    class Delegate : public ApplicationDelegate {
    public:
        std::shared_ptr<Window> appWindow = std::make_shared<Window>();
        std::shared_ptr<Window> window() const override { return appWindow; }
    };
    auto delegate = std::make_shared<Delegate>();
    Application::shared().setDelegate(delegate);
    Flashpane::resetShared();
    Flashpane::show(std::string("加载中"));
    EXPECT_EQ(Flashpane::shared()->hud()->window(), delegate->appWindow.get());
    EXPECT_NE(Flashpane::shared()->hud()->window(), window.get());
}
