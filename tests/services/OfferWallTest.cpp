/*
 * Drives the offer wall clients through showing, closing and refusal, and checks when each client
 * reports it. Every wall is found by walking up from the root screen's presented chain. The
 * presentation slide is crossed by moving the manual clock exactly one presentation duration.
 * Callbacks and delegate reports are checked only after the main loop is drained. Client logs
 * confirm which calls were recorded and with what arguments.
 */
#include "ServicesFixture.h"

#include "platform/services/OfferWallViewController.h"
#include "platform/ui/UIDriver.h"

#include <functional>

using namespace platform;

namespace {

// Keeps every failure the wall 7 client reports to it. It is held by shared_ptr so a test can drop
// it and check that nothing goes wrong afterwards.
class FailureCatcher : public OfferWall7Delegate {
public:
    void offerWallDidFail(const ServiceError& error) override { errors.push_back(error); }
    std::vector<ServiceError> errors;
};

class OfferWallOnScreen : public ServicesOnScreenTest {
protected:
    // The wall the person sees: the top presented screen, when it is a wall.
    std::shared_ptr<OfferWallViewController> wallOnScreen() const
    {
        // Climbs the presented chain from the root. The cast gives null when the topmost screen is
        // not a wall.
        std::shared_ptr<ViewController> top = root;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return std::dynamic_pointer_cast<OfferWallViewController>(top);
    }
    // Converts the duration from seconds to microseconds, so a duration of 0.3 becomes 300000; the
    // cast truncates any fraction of a microsecond.
    static void slide() { advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6))); }
};

}

// Wall 1 says it is shown once its wall has slid in, and dismissed once it has slid off.
TEST_F(OfferWallOnScreen, WallOneShowsAndClosesWithCallbacksOnTheLoop)
{
    auto& wall = OfferWall1Client::shared();
    wall.launch("2d13db32e5e80297", "4f6069ef90ed8995");
    wall.setUserId(std::nullopt);
    wall.enable();
    std::vector<std::string> events;
    // The shown callback comes first and the dismissed callback second; both are only recorded
    // here.
    wall.showOffers(true, [&] { events.push_back("shown"); }, [&] { events.push_back("dismissed"); });
    // isShowing turns true as soon as showOffers is called, before the slide.
    EXPECT_TRUE(wall.isShowing());
    runLoop();
    EXPECT_TRUE(events.empty()) << "the wall is still sliding in";
    slide();
    EXPECT_EQ(events, (std::vector<std::string> { "shown" }));
    wall.closeWall();
    // isShowing turns false at once, while the callback waits for the slide away.
    EXPECT_FALSE(wall.isShowing());
    runLoop();
    EXPECT_EQ(events.size(), 1u) << "the wall is still sliding away";
    slide();
    EXPECT_EQ(events, (std::vector<std::string> { "shown", "dismissed" }));
    // A user id of nullopt is logged as null.
    EXPECT_EQ(wall.log().last("setUserId")->arguments["userId"], nullptr);
    // The logged appSecret must not contain the secret as passed to launch.
    EXPECT_EQ(wall.log().last("launch")->arguments["appSecret"].get<std::string>().find("4f6069ef90ed8995"), std::string::npos);
}

// The walls given a screen to cover hold it weakly; when that screen goes, the wall
// goes with it and is no longer showing.
TEST_F(OfferWallOnScreen, ScreenWallsRememberTheirScreenWeakly)
{
    struct Case {
        const char* name;
        // show receives the screen the wall should cover; presenter reports the screen the client
        // remembers.
        std::function<void(std::shared_ptr<ViewController>)> show;
        std::function<bool()> showing;
        std::function<std::shared_ptr<ViewController>()> presenter;
    };
    const Case cases[] = {
        { "wall 2", [](std::shared_ptr<ViewController> from) {
             // The client object dies at the end of the lambda, yet its wall stays up and
             // isShowing answers through a static.
             OfferWall2Client wall2("thozvI0JLmCYNMtLL3", "13800138000");
             wall2.presentOfferWall(from, 1); },
            [] { return OfferWall2Client::isShowing(); }, [] { return OfferWall2Client::presenter(); } },
        { "wall 5", [](std::shared_ptr<ViewController> from) {
             OfferWall5Client::shared().start("90f34905a31bff8240c63898c5a26a30", std::nullopt);
             OfferWall5Client::shared().showOffers(from); },
            [] { return OfferWall5Client::shared().isShowing(); }, [] { return OfferWall5Client::shared().presenter(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ViewController>();
        root->presentViewController(screen, false);
        c.show(screen);
        slide();
        EXPECT_TRUE(c.showing());
        EXPECT_EQ(c.presenter(), screen);

        // Only a weak reference stays once the screen is dismissed and the last strong one is
        // dropped. If the client held the screen strongly, covered would not expire.
        std::weak_ptr<ViewController> covered = screen;
        root->dismissViewController(false);
        screen.reset();
        runLoop();
        EXPECT_TRUE(covered.expired()) << "the wall must not keep the screen alive";
        EXPECT_EQ(c.presenter(), nullptr);
        EXPECT_FALSE(c.showing()) << "the wall went with its screen";
        EXPECT_FALSE(wallOnScreen());
    }
    // The log outlives the cases. It keeps the user id and wall type given to the wall 2 client.
    EXPECT_EQ(OfferWall2Client::log().last("init")->arguments["userId"], "13800138000");
    EXPECT_EQ(OfferWall2Client::log().last("presentOfferWall")->arguments["type"], 1);
    // Nothing is showing at this point, so this call must leave no closeWall entry in the log.
    OfferWall2Client::closeWall();
    EXPECT_FALSE(OfferWall2Client::log().last("closeWall")) << "there was nothing to close";
}

TEST_F(OfferWallOnScreen, WallSevenReportsFailureToALiveDelegateLater)
{
    auto delegate = std::make_shared<FailureCatcher>();
    OfferWall7Client wall("pt81wViCATnu9O7");
    wall.setUserId("13800138000");
    wall.setDelegate(delegate);
    wall.setStatusBarHidden(false);
    wall.setUpdateTime(0);

    // Only the next show fails; the second showWall below succeeds and shows.
    OfferWall7Client::failNextShow({ 404, "no offers" });
    wall.showWall(false, false);
    // The failure is not reported during showWall itself, only once the loop runs.
    EXPECT_TRUE(delegate->errors.empty());
    runLoop();
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].code, 404);
    EXPECT_FALSE(OfferWall7Client::isShowing());

    wall.showWall(false, false);
    EXPECT_TRUE(OfferWall7Client::isShowing());

    // A screen that is gone hears nothing.
    OfferWall7Client::failNextShow({ 500, "down" });
    wall.showWall(false, false);
    // The delegate is dropped before the loop delivers the 500 failure, so its report has nowhere
    // to go. The test checks that this passes without harm and that the log holds each call once;
    // failNextShow itself is not logged.
    delegate.reset();
    runLoop();
    EXPECT_EQ(OfferWall7Client::log().names(),
        (std::vector<std::string> { "init", "setUserId", "setStatusBarHidden", "setUpdateTime", "showWall", "showWall", "showWall" }));
}

// Each client presents its wall over the app, where it stays until the person taps
// 关闭; the client then takes it away and, once it has gone, runs its close callback.
TEST_F(OfferWallOnScreen, WallStaysUntilClosedThenCallsBack)
{
    struct Case {
        const char* name;
        const char* title;
        bool overAnotherScreen; // the app already presents a screen of its own
        bool callsBack;         // the client takes a close callback
        std::function<void(ViewController&, std::function<void()> closed)> show;
        std::function<bool()> showing;
    };
    // Declared outside the cases so the clients made inside the lambdas outlive those calls and
    // stay alive while their walls are checked.
    std::unique_ptr<OfferWall2Client> wall2;
    std::unique_ptr<OfferWall7Client> wall7;
    const Case cases[] = {
        { "wall 1", "有米积分墙", false, true, [](ViewController&, std::function<void()> closed) { OfferWall1Client::shared().showOffers(true, nullptr, std::move(closed)); },
            [] { return OfferWall1Client::shared().isShowing(); } },
        { "wall 1 over a presented screen", "有米积分墙", true, true, [](ViewController&, std::function<void()> closed) { OfferWall1Client::shared().showOffers(true, nullptr, std::move(closed)); },
            [] { return OfferWall1Client::shared().isShowing(); } },
        { "wall 2", "多盟积分墙", false, false, [&wall2](ViewController& from, std::function<void()>) {
             wall2 = std::make_unique<OfferWall2Client>("thozvI0JLmCYNMtLL3", "13800138000");
             wall2->presentOfferWall(from.sharedController(), 1); },
            [] { return OfferWall2Client::isShowing(); } },
        { "wall 5", "点乐积分墙", false, false, [](ViewController& from, std::function<void()>) { OfferWall5Client::shared().showOffers(from.sharedController()); },
            [] { return OfferWall5Client::shared().isShowing(); } },
        { "wall 7", "果盟积分墙", true, false, [&wall7](ViewController&, std::function<void()>) {
             wall7 = std::make_unique<OfferWall7Client>("pt81wViCATnu9O7");
             wall7->showWall(false, false); },
            [] { return OfferWall7Client::isShowing(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wall is shown from the root, or from a fresh screen the root presents when the case
        // asks for that.
        std::shared_ptr<ViewController> from = root;
        if (c.overAnotherScreen) {
            from = std::make_shared<ViewController>();
            root->presentViewController(from, false);
        }
        int closed = 0;
        c.show(*from, [&closed] { ++closed; });
        slide();
        auto wall = wallOnScreen();
        ASSERT_TRUE(wall);
        // The wall must be presented by the screen it was shown from, not by whatever happens to
        // be on top.
        EXPECT_EQ(wall->presentingViewController(), from.get());
        EXPECT_TRUE(UIDriver::findViewWithText(wall->view(), c.title));
        // Ten minutes pass with no interaction, and the wall must still be up.
        advance(std::chrono::minutes(10));
        EXPECT_TRUE(c.showing()) << "nothing closes a wall but the person";
        EXPECT_EQ(wallOnScreen(), wall);

        // The tap turns showing off at once. The close callback waits until the wall has slid away
        // and the loop has run.
        ASSERT_TRUE(UIDriver::tap(wall->closeButton()));
        EXPECT_FALSE(c.showing());
        runLoop();
        EXPECT_EQ(closed, 0) << "the wall is still sliding away";
        slide();
        runLoop();
        // Only wall 1 takes a close callback, so only those cases expect a count of one.
        EXPECT_EQ(closed, c.callsBack ? 1 : 0);
        EXPECT_NE(wallOnScreen(), wall);
        // The screen the wall covered must not be left hidden.
        EXPECT_FALSE(from->view()->isHidden());
        // Takes away the case's own screen so the next case starts with the root uncovered.
        if (c.overAnotherScreen)
            root->dismissViewController(false);
        runLoop();
    }
}

// A wall that the app's screens refuse to present (no window to show it on, a screen in
// no window, a screen that already presents another) is not showing, covers nothing,
// and wall 1 never says that it was shown, nor later that it was dismissed.
TEST_F(OfferWallOnScreen, RefusedWallIsNotShowing)
{
    struct Case {
        const char* name;
        // show receives the root, which already presents a screen, plus callbacks for shown and
        // dismissed.
        std::function<void(ViewController& inWindow, std::function<void()> shown, std::function<void()> closed)> show;
        std::function<bool()> showing;
        std::function<void()> close;
    };
    std::unique_ptr<OfferWall7Client> wall7;
    const Case cases[] = {
        { "wall 1 with no screen in the key window", [](ViewController&, std::function<void()> shown, std::function<void()> closed) {
             // A key window with no root screen leaves wall 1 nothing to present from. The window
             // is released when the lambda returns.
             auto bare = std::make_shared<Window>();
             bare->makeKeyAndVisible();
             OfferWall1Client::shared().showOffers(true, std::move(shown), std::move(closed));
         },
            [] { return OfferWall1Client::shared().isShowing(); }, [] { OfferWall1Client::shared().closeWall(); } },
        { "wall 2 from a screen in no window", [](ViewController&, std::function<void()>, std::function<void()>) {
             auto away = std::make_shared<ViewController>();
             // The screen belongs to no window, so the temporary client's wall is refused.
             OfferWall2Client("thozvI0JLmCYNMtLL3", "13800138000").presentOfferWall(away, 1);
         },
            [] { return OfferWall2Client::isShowing(); }, [] { OfferWall2Client::closeWall(); } },
        { "wall 5 from a screen that presents another", [](ViewController& inWindow, std::function<void()>, std::function<void()>) {
             // The root already presents the covering screen, so showing from the root is refused.
             OfferWall5Client::shared().showOffers(inWindow.sharedController());
         },
            [] { return OfferWall5Client::shared().isShowing(); }, [] { OfferWall5Client::shared().closeWall(); } },
        { "wall 7 with no screen in the key window", [&wall7](ViewController&, std::function<void()>, std::function<void()>) {
             auto bare = std::make_shared<Window>();
             bare->makeKeyAndVisible();
             wall7 = std::make_unique<OfferWall7Client>("pt81wViCATnu9O7");
             wall7->showWall(false, false);
         },
            [] { return OfferWall7Client::isShowing(); }, [] { OfferWall7Client::closeWall(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto covering = std::make_shared<ViewController>();
        // The covering screen makes the wall 5 case a screen that already presents another. The
        // other cases check that their refused wall did not come over it either.
        root->presentViewController(covering, false);
        std::vector<std::string> heard;
        c.show(*root, [&heard] { heard.push_back("shown"); }, [&heard] { heard.push_back("dismissed"); });
        // Puts the fixture's window back as key once the case's show has run.
        window->makeKeyAndVisible();
        EXPECT_FALSE(c.showing());
        slide();
        runLoop();
        EXPECT_FALSE(c.showing());
        EXPECT_EQ(root->presentedViewController(), covering) << "nothing came over the app's own screen";
        EXPECT_FALSE(covering->presentedViewController());
        // Closing a wall that was refused must still produce no dismissed callback.
        c.close();
        slide();
        runLoop();
        EXPECT_TRUE(heard.empty());
        // Removes the covering screen so the next case starts with the root uncovered.
        root->dismissViewController(false);
        runLoop();
    }
}

// Wall 1 says it was dismissed however its wall goes: also with the screens beneath it,
// without 关闭, once, and only when it has left the window. A wall covered by a screen it
// presents has not gone.
TEST_F(OfferWallOnScreen, WallOneSaysDismissedWhenItGoesWithTheScreensBeneath)
{
    struct Case {
        const char* way;
        bool overAnotherScreen;
        // When true, the wall is shown from the root of a separate window.
        bool ownWindow; // shown on a window of its own, which then goes
        std::function<void()> takeAway;
    };
    // The separate window lives here so the third case's takeAway can release it.
    std::shared_ptr<Window> other;
    const Case cases[] = {
        { "a new window root", false, false, [this] { window->setRootViewController(std::make_shared<ViewController>()); } },
        { "a dismissal further down", true, false, [this] { root->dismissViewController(true); } },
        // No dismissal at all: the presenter goes, and what it presents with it.
        { "its window let go", false, true, [&other] { other.reset(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        std::shared_ptr<ViewController> from = std::make_shared<ViewController>();
        if (c.ownWindow) {
            other = std::make_shared<Window>();
            other->setRootViewController(from);
            other->makeKeyAndVisible();
        } else {
            // The fixture's root is replaced as well, so teardown and later cases use the screen
            // that is actually in the window.
            root = from;
            window->setRootViewController(root);
            if (c.overAnotherScreen) {
                from = std::make_shared<ViewController>();
                root->presentViewController(from, false);
            }
        }
        runLoop();
        std::vector<std::string> heard;
        OfferWall1Client::shared().showOffers(true, [&heard] { heard.push_back("shown"); }, [&heard] { heard.push_back("dismissed"); });
        slide();
        runLoop();
        ASSERT_TRUE(OfferWall1Client::shared().isShowing());
        ASSERT_EQ(heard, (std::vector<std::string> { "shown" }));

        // Covered by a screen of its own, the wall is still up.
        {
            std::shared_ptr<ViewController> top = from;
            while (top->presentedViewController())
                top = top->presentedViewController();
            ASSERT_TRUE(std::dynamic_pointer_cast<OfferWallViewController>(top));
            // Presents a plain screen over the wall; the wall must still count as up and must stay
            // silent.
            top->presentViewController(std::make_shared<ViewController>(), false);
        }
        runLoop();
        EXPECT_EQ(heard, (std::vector<std::string> { "shown" }));

        // Drops the test's own reference so that only the window chain keeps the screens alive.
        from.reset();
        c.takeAway();
        // Covers the animated dismissal in the second case before the callbacks are checked.
        slide();
        runLoop();
        EXPECT_FALSE(OfferWall1Client::shared().isShowing());
        EXPECT_EQ(heard, (std::vector<std::string> { "shown", "dismissed" }));
        OfferWall1Client::shared().closeWall();
        slide();
        runLoop();
        EXPECT_EQ(heard, (std::vector<std::string> { "shown", "dismissed" })) << "said once";
        // The client logs no closeWall because, by the time of the call, nothing is showing.
        EXPECT_EQ(OfferWall1Client::shared().log().count("closeWall"), 0) << "there was nothing to close";
        // Makes the fixture's window key again after the case that used a window of its own.
        window->makeKeyAndVisible();
    }
    // Gives the fixture a fresh root in its window for teardown.
    root = std::make_shared<ViewController>();
    window->setRootViewController(root);
}
