/*
 * Drives the whole app in-process through the platform's shared objects. The TempHome member is
 * built before the constructor body runs, so the temporary home and manual clock exist before
 * resetSharedState runs and the screen size is set. launch then installs a new AppDelegate. The
 * finders walk the window's view tree front-most first and prefer a view a touch would reach.
 * Every gesture, launch and device change drains the main run loop before returning, so its
 * effects are visible to the next check. The destructor drains the loop and resets the shared
 * objects before TempHome removes the folders.
 */
#include "tests/support/TestApp.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/LocationServices.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall2Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/services/OfferWall7Client.h"
#include "platform/services/PushService.h"
#include "platform/services/ShareService.h"
#include "platform/services/SmsVerification.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/UIDriver.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"
#include "support/ZJLocationManager.h"

using namespace platform;

namespace testing_support {

namespace {

// A hidden view, or one with zero alpha, counts as not shown, and collectFrontFirst then skips its
// whole subtree.
bool isShown(const View& view) { return !view.isHidden() && view.alpha() > 0; }

// Front-most first: later subviews lie above earlier ones, and a view above its
// subviews' parent's earlier siblings.
void collectFrontFirst(const std::shared_ptr<View>& view, const std::function<bool(View&)>& match, std::vector<std::shared_ptr<View>>& found)
{
    if (!view || !isShown(*view))
        return;
    const auto& children = view->subviews();
    // Children are visited last to first and before their parent. Take a root with children A and
    // B, where B holds C: the matches come out C, B, A, root.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        collectFrontFirst(*it, match, found);
    if (match(*view))
        found.push_back(view);
}

// A label or image inside a button takes no touches itself: a finger on it presses the
// view around it. True when a touch at the view's centre reaches the view or such an
// enclosing view.
bool fingerReaches(View& view)
{
    // An empty problem report means the view itself takes the tap.
    if (UIDriver::tapProblem(view).empty())
        return true;
    Window* window = view.window();
    if (!window || !window->isVisible())
        return false;
    auto hit = window->hitTest(UIDriver::centerInWindow(view));
    // The hit view must be an ancestor of this one and not the bare window. A touch that lands on
    // the window background or on an unrelated view does not count.
    return hit && hit.get() != window && view.isDescendantOfView(hit.get());
}

std::shared_ptr<View> pick(const std::vector<std::shared_ptr<View>>& found)
{
    for (const auto& view : found)
        if (fingerReaches(*view))
            return view;
    // With no reachable match, the front-most match is still returned, so a tap on it fails and
    // logs why instead of the view seeming absent.
    return found.empty() ? nullptr : found.front();
}

}

TestApp::TestApp(Size screen)
{
    // Shared objects are reset first. The screen size goes into the device settings, which launch
    // reads.
    resetSharedState();
    auto& device = AppEnvironment::shared().mutableDevice();
    device.screenWidth = screen.width;
    device.screenHeight = screen.height;
}

TestApp::~TestApp()
{
    // Work still posted runs against live objects before they are reset; TempHome's destructor
    // runs after this body.
    RunLoop::main().runUntilIdle();
    resetSharedState();
}

void TestApp::resetSharedState()
{
    Application::resetShared();
    Flashpane::resetShared();
    Toast::resetShared();
    ZJLocationManager::resetShared();
    SmsVerification::resetForTesting();
    PushService::resetForTesting();
    ShareService::resetForTesting();
    UsageAnalytics::resetForTesting();
    OfferWall1Client::resetForTesting();
    OfferWall2Client::resetForTesting();
    OfferWall5Client::resetForTesting();
    OfferWall7Client::resetForTesting();
    LocationServices::resetForTesting();
    // Every test starts on Wi-Fi, whatever an earlier test switched the network to.
    Reachability::setNetworkStatus(NetworkStatus::ReachableViaWiFi);
    // A host run earlier in this process closes the network as it ends.
    HttpTransport::shared().open();
}

void TestApp::setDefault(const std::string& key, OptionalValue value)
{
    // Uses the app's own save helper rather than writing user defaults directly.
    MyTool::saveObject(value, key);
}

void TestApp::launch(const Value& launchOptions)
{
    Application::shared().launch(std::make_shared<AppDelegate>(), launchOptions);
    runUntilIdle();
}

void TestApp::launchSignedIn(const std::optional<std::string>& phone)
{
    setDefault("isGuided", Value("YES"));
    setDefault("isLogined", Value("YES"));
    if (phone)
        setDefault("phoneNumber", Value(*phone));
    launch();
}

void TestApp::launchThenSignIn(const std::string& phone)
{
    setDefault("isGuided", Value("YES"));
    setDefault("phoneNumber", Value(phone));
    launch();
    // Stored after launch, so launch-time code saw no sign-in while code that runs later sees one.
    setDefault("isLogined", Value("YES"));
}

std::shared_ptr<AppDelegate> TestApp::delegate() const
{
    return std::dynamic_pointer_cast<AppDelegate>(Application::shared().delegate());
}

std::shared_ptr<Window> TestApp::window() const
{
    if (auto app = delegate())
        return app->window();
    // Falls back to the key window when the application's delegate is not an AppDelegate.
    return Application::shared().keyWindow();
}

std::shared_ptr<ViewController> TestApp::rootViewController() const
{
    auto shown = window();
    return shown ? shown->rootViewController() : nullptr;
}

std::shared_ptr<NavigationController> TestApp::navigationController() const
{
    auto root = rootViewController();
    // Under a tab bar, the stack is the selected tab's controller; a selected tab that is not a
    // navigation controller gives nullptr.
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root))
        return std::dynamic_pointer_cast<NavigationController>(tabs->selectedViewController());
    return std::dynamic_pointer_cast<NavigationController>(root);
}

std::shared_ptr<ViewController> TestApp::topScreen() const
{
    if (auto navigation = navigationController())
        return navigation->topViewController();
    return rootViewController();
}

std::shared_ptr<View> TestApp::viewWithTag(int tag, const std::shared_ptr<View>& within) const
{
    std::vector<std::shared_ptr<View>> found;
    collectFrontFirst(within ? within : window(), [tag](View& view) { return view.tag() == tag; }, found);
    return pick(found);
}

std::shared_ptr<View> TestApp::viewWithText(const std::string& text, const std::shared_ptr<View>& within) const
{
    std::vector<std::shared_ptr<View>> found;
    collectFrontFirst(within ? within : window(), [&text](View& view) {
        if (auto* button = dynamic_cast<Button*>(&view))
            return button->currentTitle() == text;
        if (auto* label = dynamic_cast<Label*>(&view))
            return label->text() == text;
        return false;
    },
        found);
    return pick(found);
}

bool TestApp::tap(const std::shared_ptr<View>& view)
{
    if (!view)
        return false;
    // Two kinds of view go to UIDriver::tap on the view itself: one that is directly tappable, and
    // one no touch reaches at all. A view reachable only through an enclosing view (a label in a
    // button) is instead pressed at its centre point through the window's hit-testing.
    bool tapped = UIDriver::tapProblem(*view).empty() || !fingerReaches(*view) ? UIDriver::tap(view) : UIDriver::tapPoint(UIDriver::centerInWindow(*view));
    // The loop is drained even when the tap failed, so nothing the attempt posted is left pending
    // for the next step.
    runUntilIdle();
    return tapped;
}

bool TestApp::tapTag(int tag, const std::shared_ptr<View>& within)
{
    auto view = viewWithTag(tag, within);
    if (!view) {
        Log::write("no view with tag " + std::to_string(tag) + " on screen:\n" + describeScreen());
        return false;
    }
    return tap(view);
}

bool TestApp::tapText(const std::string& text, const std::shared_ptr<View>& within)
{
    auto view = viewWithText(text, within);
    if (!view) {
        Log::write("no view showing \"" + text + "\" on screen:\n" + describeScreen());
        return false;
    }
    return tap(view);
}

bool TestApp::tapPoint(Point windowPoint)
{
    bool tapped = UIDriver::tapPoint(windowPoint);
    runUntilIdle();
    return tapped;
}

bool TestApp::swipe(Point from, Point to, int steps)
{
    bool swiped = UIDriver::swipe(from, to, steps);
    runUntilIdle();
    return swiped;
}

bool TestApp::type(const std::string& text)
{
    bool typed = UIDriver::typeText(text);
    runUntilIdle();
    return typed;
}

bool TestApp::typeInto(int tag, const std::string& text, const std::shared_ptr<View>& within)
{
    // Short-circuits: nothing is typed when the tap failed, so text never lands in whatever field
    // had focus before.
    return tapTag(tag, within) && type(text);
}

bool TestApp::pressReturn()
{
    bool pressed = UIDriver::pressReturn();
    runUntilIdle();
    return pressed;
}

void TestApp::advance(std::chrono::microseconds by)
{
    // Timers falling due during the move fire inside advance; the drain afterwards runs what they
    // posted.
    RunLoop::main().advance(by);
    RunLoop::main().runUntilIdle();
}

int TestApp::runUntilIdle()
{
    return RunLoop::main().runUntilIdle();
}

bool TestApp::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // Unlike runUntilIdle, this waits in real time up to the limit, for work arriving from other
    // threads.
    return RunLoop::main().runUntil(condition, limit);
}

std::vector<std::string> TestApp::textsOnScreen() const
{
    return UIDriver::textsOnScreen();
}

bool TestApp::overlayShown() const
{
    return Flashpane::shared()->isShown();
}

std::optional<std::string> TestApp::overlayText() const
{
    auto pane = Flashpane::shared();
    if (!pane->isShown())
        return std::nullopt;
    auto label = pane->label();
    // A shown overlay with no label, or with a hidden one, answers an empty string. This tells a
    // bare spinner apart from no overlay at all, which answers nullopt.
    if (!label || label->isHidden())
        return std::string();
    return label->text();
}

std::optional<std::string> TestApp::toastText() const
{
    auto label = Toast::shareInstance()->toast();
    // A label that exists but has left its window, is hidden, or has faded to zero alpha counts as
    // no toast.
    if (!label || !label->window() || !isShown(*label))
        return std::nullopt;
    return label->text();
}

const std::vector<std::shared_ptr<AlertView>>& TestApp::alertsShown() const
{
    return AlertView::shownAlerts();
}

std::vector<std::shared_ptr<AlertView>> TestApp::visibleAlerts() const
{
    return AlertView::visibleAlerts();
}

bool TestApp::tapAlertButton(const std::string& title)
{
    bool tapped = AlertView::tapButton(title);
    runUntilIdle();
    return tapped;
}

std::string TestApp::describeScreen() const
{
    auto shown = window();
    return shown ? UIDriver::describeTree(*shown) : std::string("(no window)");
}

void TestApp::enterBackground()
{
    Application::shared().enterBackground();
    runUntilIdle();
}

void TestApp::enterForeground()
{
    Application::shared().enterForeground();
    runUntilIdle();
}

void TestApp::setNetwork(NetworkStatus status)
{
    Reachability::setNetworkStatus(status);
    // The drain lets reachability observers act on the change before the test continues.
    runUntilIdle();
}

std::vector<std::string> labelTexts(const std::shared_ptr<View>& root)
{
    std::vector<std::string> texts;
    for (const auto& label : findViews<Label>(root))
        texts.push_back(label->text());
    return texts;
}

}
