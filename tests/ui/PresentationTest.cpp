#include "tests/ui/UITest.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

using Log = std::vector<std::string>;

// A screen that writes its appearance calls into a shared log, with a button of its own
// that counts its taps.
class Page : public ViewController {
public:
    Page(std::string name, std::shared_ptr<Log> log, Rect buttonFrame)
        : m_name(std::move(name))
        , m_log(std::move(log))
        , m_buttonFrame(buttonFrame)
    {
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::white());
        button = std::make_shared<Button>(ButtonType::Custom, m_buttonFrame);
        button->setTitle(m_name);
        button->addTarget([this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

    std::shared_ptr<Button> button;
    int taps { 0 };

private:
    void note(const char* what) { m_log->push_back(m_name + "." + what); }
    std::string m_name;
    std::shared_ptr<Log> m_log;
    Rect m_buttonFrame;
};

// The tab shell with screen A at the root of its first stack, and screen P on a stack
// of its own, ready to be presented.
class Presentation : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        a = std::make_shared<Page>("A", log, Rect { 20, 100, 280, 40 });
        tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({ std::make_shared<NavigationController>(a) });
        window->setRootViewController(tabs);
        p = std::make_shared<Page>("P", log, Rect { 20, 300, 280, 40 });
        stack = std::make_shared<NavigationController>(p);
        runUntilIdle();
        log->clear();
    }
    std::function<void()> note(const std::string& what)
    {
        return [this, what] { log->push_back(what); };
    }
    static bool covered(View& view) { return !UIDriver::tapProblem(view).empty(); }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Page> a;
    std::shared_ptr<Page> p;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<NavigationController> stack;
};

}

// Presenting and dismissing, with and without the slide: the calls in the platform's
// order, the did-calls and the completion only once the slide has ended.
TEST_F(Presentation, AppearanceCallsComeInThePlatformsOrder)
{
    const Log presenting { "A.willDisappear", "P.willAppear", "A.didDisappear", "P.didAppear", "presented" };
    const Log dismissing { "P.willDisappear", "A.willAppear", "P.didDisappear", "A.didAppear", "dismissed" };
    for (bool animated : { false, true }) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        log->clear();
        a->presentViewController(stack, animated, note("presented"));
        EXPECT_EQ(tabs->presentedViewController(), stack);
        EXPECT_EQ(a->presentedViewController(), stack);
        EXPECT_EQ(p->presentingViewController(), tabs.get());
        if (animated) {
            runUntilIdle();
            EXPECT_EQ(*log, Log(presenting.begin(), presenting.begin() + 2));
            advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6)));
        }
        EXPECT_EQ(*log, presenting);

        log->clear();
        // The presented screen's own stack asks, as its button would.
        p->dismissViewController(animated, note("dismissed"));
        if (animated) {
            runUntilIdle();
            EXPECT_EQ(*log, Log(dismissing.begin(), dismissing.begin() + 2));
            EXPECT_EQ(tabs->presentedViewController(), stack); // until it has gone
            advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6)));
        }
        EXPECT_EQ(*log, dismissing);
        EXPECT_FALSE(tabs->presentedViewController());
        EXPECT_FALSE(p->presentingViewController());
    }
}

// The screen slides up from the bottom edge on the clock and covers the whole window,
// tab bar included; dismissed, it slides down and leaves the window.
TEST_F(Presentation, SlidesUpOverTheWholeWindowAndDownAgain)
{
    a->presentViewController(stack, true);
    auto shown = stack->view();
    EXPECT_EQ(shown->window(), window.get());
    EXPECT_EQ(shown->frame(), window->bounds());
    EXPECT_DOUBLE_EQ(shown->presentationFrame().minY(), 568);
    advance(175ms);
    double halfway = shown->presentationFrame().minY();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 568);
    EXPECT_FALSE(tabs->view()->isHidden()); // still seen above the slide
    advance(175ms);
    EXPECT_DOUBLE_EQ(shown->presentationFrame().minY(), 0);
    // The shell is out of sight: what the window draws is the presented screen.
    EXPECT_TRUE(tabs->view()->isHidden());
    auto texts = UIDriver::textsOnScreen(*window);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "A"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "P"), 1);

    // An overlay that the window is given later lies above the presented screen.
    auto overlay = std::make_shared<View>(Rect { 0, 0, 10, 10 });
    window->addSubview(overlay);
    EXPECT_EQ(window->subviews().back(), overlay);

    stack->dismissViewController(true);
    EXPECT_FALSE(tabs->view()->isHidden());
    advance(175ms);
    EXPECT_GT(shown->presentationFrame().minY(), 0);
    EXPECT_EQ(shown->window(), window.get());
    advance(175ms);
    EXPECT_EQ(shown->superview(), nullptr);
    EXPECT_EQ(window->subviews().back(), overlay);
}

// Only the top screen takes touches: nothing while a screen slides, the presented one
// while it is up, the shell again once it has gone.
TEST_F(Presentation, TouchesGoOnlyToTheTopScreen)
{
    a->presentViewController(stack, true);
    advance(100ms);
    EXPECT_TRUE(UIDriver::tapPoint(*window, UIDriver::centerInWindow(*p->button)));
    advance(250ms);
    EXPECT_EQ(p->taps, 0);

    // A's button lies under P's plain background.
    UIDriver::tapPoint(*window, UIDriver::centerInWindow(*a->button));
    EXPECT_EQ(a->taps, 0);
    EXPECT_TRUE(covered(*a->button));
    EXPECT_TRUE(UIDriver::tap(p->button));
    EXPECT_EQ(p->taps, 1);
    EXPECT_FALSE(UIDriver::tap(tabs->tabBar().buttons()[0]));

    p->dismissViewController(true);
    UIDriver::tapPoint(*window, UIDriver::centerInWindow(*a->button));
    advance(350ms);
    EXPECT_EQ(a->taps, 0);
    EXPECT_TRUE(UIDriver::tap(a->button));
    EXPECT_EQ(a->taps, 1);
}

// Keys, like touches, go only to the top screen: a field beneath a presented screen
// takes none from its slide in to the end of its slide out, and has them again after;
// the presented screen's own fields take them while it is up.
TEST_F(Presentation, KeysGoOnlyToTheTopScreen)
{
    auto beneath = std::make_shared<TextField>(Rect { 20, 200, 280, 40 });
    a->view()->addSubview(beneath);
    ASSERT_TRUE(UIDriver::tap(beneath));
    ASSERT_TRUE(UIDriver::typeText("1"));

    a->presentViewController(stack, true);
    EXPECT_FALSE(UIDriver::typeText("2"));
    advance(350ms);
    EXPECT_FALSE(UIDriver::typeText("3"));
    EXPECT_EQ(UIDriver::keyboardTakenBy(), "the presented screen NavigationController");
    p->dismissViewController(true);
    advance(100ms);
    EXPECT_FALSE(UIDriver::typeText("4"));
    advance(250ms);
    EXPECT_TRUE(UIDriver::typeText("5"));
    EXPECT_EQ(beneath->text(), "15");
    EXPECT_TRUE(beneath->isFirstResponder());

    auto own = std::make_shared<TextField>(Rect { 20, 200, 280, 40 });
    p->view()->addSubview(own);
    a->presentViewController(stack, false);
    ASSERT_TRUE(UIDriver::tap(own));
    EXPECT_TRUE(UIDriver::typeText("6"));
    EXPECT_EQ(own->text(), "6");
    EXPECT_EQ(beneath->text(), "15");
}

// The presenter owns the screen while it is shown and lets it go once it has been
// dismissed, also when the screen dismisses itself from its own button; a second screen
// is not presented over the first, and a new window root takes a presented screen away.
TEST_F(Presentation, DismissingLetsTheScreenGo)
{
    std::weak_ptr<NavigationController> weak = stack;
    a->presentViewController(stack, false);
    Page* page = p.get();
    p->button->addTarget([page](Control&) { page->dismissViewController(false); }, ControlEvent::TouchUpInside);
    p.reset();
    stack.reset();
    runUntilIdle();
    ASSERT_FALSE(weak.expired());

    auto other = std::make_shared<Page>("Q", log, Rect { 0, 0, 10, 10 });
    a->presentViewController(other, false);
    EXPECT_EQ(tabs->presentedViewController(), weak.lock());
    EXPECT_FALSE(other->isViewLoaded());

    auto own = std::static_pointer_cast<Page>(weak.lock()->topViewController());
    ASSERT_TRUE(UIDriver::tap(own->button));
    own.reset();
    EXPECT_FALSE(tabs->presentedViewController());
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(a->isVisible());

    // Presented again, then the window gets a new root.
    a->presentViewController(other, false);
    std::weak_ptr<ViewController> weakOther = other;
    auto otherView = other->view();
    other.reset();
    log->clear();
    window->setRootViewController(std::make_shared<ViewController>());
    EXPECT_EQ(log->front(), "Q.willDisappear");
    EXPECT_EQ(otherView->superview(), nullptr);
    runUntilIdle();
    EXPECT_TRUE(weakOther.expired());
}
