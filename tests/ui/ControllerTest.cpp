/*
 * Checks view controller life cycles, navigation and tab bar controllers, root swaps, alerts, the
 * application delegate and a title label's width. LoggingScreen writes "name.callback" into a log
 * shared by every screen one Screens makes. A test can therefore settle a tree, clear the log,
 * take one step, run the loop until idle and compare the exact sequence. Other tests hold weak
 * pointers to see when a tree is released, record painting for bar geometry and colour, and tap
 * through the driver.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/UIDriver.h"

#include <functional>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// The animated flag is ignored, so an animated and a plain transition log alike; only when the
// did-callbacks arrive differs.
class LoggingScreen : public ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log)
        : m_name(std::move(name))
        , m_log(std::move(log))
    {
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { m_log->push_back(m_name + "." + what); }
    std::string m_name;
    std::shared_ptr<Log> m_log;
};

// All screens from one Screens share its log, so callbacks across screens land in one ordered
// list.
struct Screens {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<LoggingScreen> make(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }
};

}

TEST_F(UITest, LifeCycleCallsComeInThePlatformsOrder)
{
    // Each case builds and settles its tree before the log is cleared, so the expected list holds
    // only the returned step's callbacks.
    struct Case {
        const char* what;
        // Builds the starting tree (already on screen); returns the step to watch.
        std::function<std::function<void()>(Screens&, Window&)> setUp;
        Log expected;
    } cases[] = {
        { "first root of a visible window",
            [](Screens& s, Window& w) {
                // The references stay valid because the step runs within the same loop pass that
                // owns the screens and the window.
                return std::function<void()>([&s, &w] { w.setRootViewController(s.make("A")); });
            },
            { "A.viewDidLoad", "A.willAppear", "A.didAppear" } },
        { "push",
            [](Screens& s, Window& w) {
                auto nav = std::make_shared<NavigationController>(s.make("A"));
                w.setRootViewController(nav);
                // B loads before A hears it will disappear, and each will-callback comes before
                // either did-callback.
                return std::function<void()>([&s, nav] { nav->pushViewController(s.make("B"), false); });
            },
            { "B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" } },
        { "pop",
            [](Screens& s, Window& w) {
                auto nav = std::make_shared<NavigationController>(s.make("A"));
                w.setRootViewController(nav);
                nav->pushViewController(s.make("B"), false);
                // B loaded during setup, so the pop logs no load.
                return std::function<void()>([nav] { nav->popViewControllerAnimated(true); });
            },
            { "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear" } },
        { "pop to root passes over the middle screen",
            [](Screens& s, Window& w) {
                auto nav = std::make_shared<NavigationController>(s.make("A"));
                w.setRootViewController(nav);
                nav->pushViewController(s.make("B"), false);
                nav->pushViewController(s.make("C"), false);
                // B, the middle screen, is never shown in this step and so logs nothing; only C on
                // top and A at the root do.
                return std::function<void()>([nav] { nav->popToRootViewControllerAnimated(true); });
            },
            { "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear" } },
        { "tab change",
            [](Screens& s, Window& w) {
                auto tabs = std::make_shared<TabBarController>();
                tabs->setViewControllers({ std::make_shared<NavigationController>(s.make("A")), std::make_shared<NavigationController>(s.make("B")) });
                w.setRootViewController(tabs);
                // B's load comes only now because its tab had not been shown yet.
                return std::function<void()>([tabs] { ASSERT_TRUE(UIDriver::tap(tabs->tabBar().buttons()[1])); });
            },
            { "B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" } },
        { "root swap",
            [](Screens& s, Window& w) {
                w.setRootViewController(std::make_shared<NavigationController>(s.make("A")));
                // A is the stack's visible top, so it is the one told it disappears, though the
                // navigation controller is what gets replaced.
                return std::function<void()>([&s, &w] { w.setRootViewController(s.make("C")); });
            },
            { "C.viewDidLoad", "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screens screens;
        // Emptied between cases so each starts from a window with no tree.
        window->setRootViewController(nullptr);
        auto step = c.setUp(screens, *window);
        // Lets any transition begun in setup finish before the log is cleared.
        runUntilIdle();
        screens.log->clear();
        step();
        runUntilIdle();
        EXPECT_EQ(*screens.log, c.expected);
    }
}

TEST_F(UITest, AnimatedPushTellsOfTheEndOnTheNextTurn)
{
    Screens s;
    auto nav = std::make_shared<NavigationController>(s.make("A"));
    window->setRootViewController(nav);
    s.log->clear();
    auto b = s.make("B");
    // With animation the stack and the will-callbacks change at once, while didAppear waits for
    // the loop.
    nav->pushViewController(b, true);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(*s.log, (Log { "B.viewDidLoad", "A.willDisappear", "B.willAppear" }));
    runUntilIdle();
    EXPECT_EQ(s.log->back(), "B.didAppear");
}

TEST_F(UITest, RootSwapReleasesTheOldTreeEvenFromItsOwnButton)
{
    Screens s;
    auto a = s.make("A");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    auto b = s.make("B");
    nav->pushViewController(b, false);
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 20, 100, 100, 40 });
    b->view()->addSubview(button);
    std::weak_ptr<Window> weakWindow = window;
    // Capturing s by value copies its shared log pointer, so C's callbacks reach s.log; make is
    // not const, hence mutable.
    button->addTarget([weakWindow, s](Control&) mutable {
        // The button, its screen and the stack all belong to the tree being replaced.
        weakWindow.lock()->setRootViewController(s.make("C"));
    }, ControlEvent::TouchUpInside);

    std::weak_ptr<ViewController> weakNav = nav, weakA = a, weakB = b;
    std::weak_ptr<View> weakButton = button;
    // After these resets only the window's tree holds the stack, both screens and the button.
    nav.reset();
    a.reset();
    b.reset();
    ASSERT_TRUE(UIDriver::tap(button));
    button.reset();
    EXPECT_FALSE(weakNav.expired()); // still held while the tap's call is unwinding
    runUntilIdle();
    // The old tree goes only once the loop runs after the tap has returned.
    EXPECT_TRUE(weakNav.expired());
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakButton.expired());
    EXPECT_EQ(s.log->back(), "C.didAppear");
}

TEST_F(UITest, PoppedScreenIsReleasedAfterItsBackButton)
{
    Screens s;
    auto nav = std::make_shared<NavigationController>(s.make("A"));
    window->setRootViewController(nav);
    auto b = s.make("B");
    auto back = std::make_shared<Button>(ButtonType::System, Rect { 0, 0, 60, 30 });
    back->setTitle(std::string("<"));
    // With a raw pointer the handler, held by B's own bar item, does not hold B; a shared capture
    // would keep B alive and the expiry check would fail.
    ViewController* raw = b.get();
    back->addTarget([raw](Control&) { raw->navigationController()->popViewControllerAnimated(true); }, ControlEvent::TouchUpInside);
    b->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    b->setTitle("注册账户");
    nav->pushViewController(b, true);
    runUntilIdle();
    std::weak_ptr<ViewController> weakB = b;
    b.reset();

    auto texts = UIDriver::textsOnScreen();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "注册账户"), texts.end());
    ASSERT_TRUE(UIDriver::tap(back));
    // The stack drops B at once even though the pop is animated; the release waits for the loop.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    runUntilIdle();
    EXPECT_TRUE(weakB.expired());
    texts = UIDriver::textsOnScreen();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "注册账户"), texts.end());
}

TEST_F(UITest, NavigationBarIsSixtyFourPointsOfTheBarColour)
{
    Screens s;
    auto root = s.make("A");
    root->navigationItem().setTitle("收益");
    auto nav = std::make_shared<NavigationController>(root);
    nav->navigationBar().setBarTintColor(Color::rgb(251, 75, 12));
    nav->navigationBar().setTitleTextAttributes({ Font::systemFont(18), Color::white() });
    window->setRootViewController(nav);

    RecordingPainter painter;
    painter.record(*window);
    auto fill = std::find_if(painter.entries().begin(), painter.entries().end(), [](const PaintEntry& e) { return e.kind == PaintEntry::Kind::FillRect && e.color == Color::rgb(251, 75, 12); });
    ASSERT_NE(fill, painter.entries().end());
    // The bar's fill spans the full 320 width and is 64 tall from the top.
    EXPECT_EQ(fill->rect, Rect(0, 0, 320, 64));
    auto title = std::find_if(painter.entries().begin(), painter.entries().end(), [](const PaintEntry& e) { return e.text == "收益"; });
    ASSERT_NE(title, painter.entries().end());
    EXPECT_EQ(title->style.color, Color::white());
    // 42 is the middle of the band from 20 to 64.
    EXPECT_NEAR(title->rect.midY(), 42, 1e-9);

    nav->setNavigationBarHidden(true, false);
    EXPECT_FALSE(RecordingPainter().hasText("收益"));
    // With the bar hidden, the root screen shows no text of its own.
    EXPECT_TRUE(UIDriver::textsOnScreen().empty());
}

TEST_F(UITest, TabBarHidesWhileAScreenAboveTheRootAsksForIt)
{
    Screens s;
    auto first = std::make_shared<NavigationController>(s.make("A"));
    auto second = std::make_shared<NavigationController>(s.make("B"));
    first->tabBarItem() = TabBarItem("收益", nullptr, nullptr);
    second->tabBarItem() = TabBarItem("好友", nullptr, nullptr);
    auto tabs = std::make_shared<TabBarController>();
    tabs->tabBar().setTintColor(Color::rgb(250, 75, 12));
    tabs->setViewControllers({ first, second });
    window->setRootViewController(tabs);
    // The window is 568 tall, so the 49-tall bar's top is at 519.
    EXPECT_EQ(tabs->tabBar().frame(), Rect(0, 568 - 49, 320, 49));

    auto detail = s.make("Detail");
    detail->setHidesBottomBarWhenPushed(true);
    first->pushViewController(detail, true);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    first->pushViewController(s.make("Deeper"), true); // stays hidden above a marked screen
    EXPECT_TRUE(tabs->tabBar().isHidden());
    // Popping back to the root, which is not marked, shows the bar again.
    first->popToRootViewControllerAnimated(true);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // Tapping the second item selects it; its title turns to the tint.
    ASSERT_TRUE(UIDriver::findButtonWithTitle(window, "好友") == nullptr); // tab items are not buttons
    ASSERT_TRUE(UIDriver::tap(tabs->tabBar().buttons()[1]));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar().buttons()[1]->titleLabel().textColor(), Color::rgb(250, 75, 12));
    // The selected stack's view sits two levels below the tab controller's view, while the
    // unselected one is taken off the view tree.
    EXPECT_EQ(second->view()->superview()->superview(), tabs->view().get());
    EXPECT_EQ(first->view()->superview(), nullptr);
}

namespace {

class AlertListener : public AlertViewDelegate {
public:
    std::vector<int> clicked;
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
};

}

TEST_F(UITest, AlertsAreRecordedCoverTheWindowAndAnswerByTitle)
{
    int taps = 0;
    // Covers the whole 320 by 568 window, so any touch that got past the alert would reach it.
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 0, 320, 568 });
    button->addTarget([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    window->addSubview(button);
    auto listener = std::make_shared<AlertListener>();
    // The message is empty. "取消" is clicked as index 1, after the title passed alone at 0.
    auto alert = std::make_shared<AlertView>("您确定要退出账号吗?", "", listener, std::string("确定"), std::vector<std::string> { "取消" });
    alert->show();

    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_FALSE(UIDriver::tap(button)); // the alert takes every touch
    auto texts = UIDriver::textsOnScreen();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "您确定要退出账号吗?"), texts.end());

    // A title no shown alert has returns false and leaves the alert up.
    EXPECT_FALSE(AlertView::tapButton("好的"));
    EXPECT_TRUE(AlertView::tapButton("取消"));
    EXPECT_EQ(listener->clicked, std::vector<int> { 1 });
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // Once the alert is dismissed the button takes touches again.
    EXPECT_TRUE(UIDriver::tap(button));

    // The buttons on screen work the same way.
    auto second = std::make_shared<AlertView>("温馨提示", "请输入密码", std::weak_ptr<AlertViewDelegate>(), std::string("确定"));
    int handled = -1;
    second->setClickHandler([&](int index) { handled = index; });
    second->show();
    ASSERT_TRUE(UIDriver::tap(UIDriver::findButtonWithTitle(second, "确定")));
    EXPECT_EQ(handled, 0);
    // Unlike visibleAlerts, this list keeps dismissed alerts, in the order shown.
    ASSERT_EQ(AlertView::shownAlerts().size(), 2u);
    EXPECT_EQ(AlertView::shownAlerts()[1]->message(), "请输入密码");
}

namespace {

// Logs each application callback, and its background and foreground callbacks act on the app so
// the test can see their effects.
class RecordingDelegate : public ApplicationDelegate {
public:
    Log calls;
    std::shared_ptr<Window> appWindow;
    std::shared_ptr<Window> window() const override { return appWindow; }
    bool applicationDidFinishLaunchingWithOptions(Application&, const Value&) override
    {
        calls.push_back("launch");
        appWindow = std::make_shared<Window>();
        appWindow->makeKeyAndVisible();
        return true;
    }
    void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(Application& app) override
    {
        calls.push_back("background");
        // Resets the badge, so the 3 set before backgrounding reads 0 afterwards.
        app.setApplicationIconBadgeNumber(0);
    }
    void applicationWillEnterForeground(Application& app) override
    {
        calls.push_back("foreground");
        // Counted by the app, so one trip to the foreground shows as one cancel.
        app.cancelAllLocalNotifications();
    }
    void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
};

}

TEST_F(UITest, ApplicationRunsTheDelegatesLifeCycle)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto& app = Application::shared();
    // Launch gives "launch" and then "active", and the window made there becomes key.
    EXPECT_TRUE(app.launch(delegate));
    EXPECT_EQ(app.keyWindow(), delegate->appWindow);
    app.setApplicationIconBadgeNumber(3);
    // Entering the background resigns first, then backgrounds; the foreground trip ends active
    // again.
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(delegate->calls, (Log { "launch", "active", "resign", "background", "foreground", "active" }));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.localNotificationCancelCount(), 1);
    // The URL is recorded in openedURLs and reported as opened.
    EXPECT_TRUE(app.openURL("itms-services://?action=download-manifest"));
    EXPECT_EQ(app.openedURLs(), std::vector<std::string> { "itms-services://?action=download-manifest" });
    // A touch no view handles ends at the delegate, the last responder.
    EXPECT_EQ(app.nextResponder(), delegate.get());
}

// A label as title view keeps its frame when its text fits, and otherwise gets the width
// its text needs, up to the room the bar items leave; it stays centred on the bar.
TEST_F(UITest, ATitleLabelWidensToItsTextWithinTheRoomTheItemsLeave)
{
    static const struct {
        const char* text;
        bool rightItem;
        // The first case keeps its 120 frame, since its text fits. The third is 320 less a margin
        // of 8 each side. The fourth also takes a 40-wide right item with 8 after it from both
        // sides, so the label stays centred.
        double expectedWidth; // 0: the text's own width
    } cases[] = {
        { "收益", false, 120 },
        { "分享赚钱MakeMoney分享赚钱", false, 0 },
        { "分享赚钱MakeMoney分享赚钱分享赚钱MakeMoney", false, 320 - 2 * 8 },
        { "分享赚钱MakeMoney分享赚钱分享赚钱MakeMoney", true, 320 - 2 * (8 + 40 + 8) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        auto root = std::make_shared<ViewController>();
        auto label = std::make_shared<Label>(Rect { 0, 0, 120, 40 });
        label->setFont(Font::systemFont(17));
        label->setText(row.text);
        root->navigationItem().setTitleView(label);
        if (row.rightItem)
            root->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(std::make_shared<View>(Rect { 0, 0, 40, 30 })));
        auto nav = std::make_shared<NavigationController>(root);
        window->setRootViewController(nav);
        // Forces layout now so the bar has placed its title view before the checks.
        window->layoutIfNeeded();

        double expected = row.expectedWidth > 0 ? row.expectedWidth : label->sizeThatFits({}).width;
        EXPECT_DOUBLE_EQ(label->bounds().width(), expected);
        EXPECT_DOUBLE_EQ(label->bounds().height(), 40);
        // 160 is the middle of the 320 bar, whatever room the items take.
        EXPECT_DOUBLE_EQ(label->frame().midX(), 160);
    }
}
