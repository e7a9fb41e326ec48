/*
 * Keeps the stack of child screens and the views that show its top one. Push, pop and
 * setViewControllers change m_stack first and then call transition, which loads the new top's
 * view, brackets the change with appearance calls, swaps the top view into the container, and
 * updates the bar and the tab bar. The edge-swipe gesture and the bar's back button both end in
 * popViewControllerAnimated. The destructor unhooks every callback that captured this, because the
 * bar, the gesture, the items and the root view can outlive the controller.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>

namespace platform {

// The root, when given, becomes a child at once, before any view is loaded.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : m_bar(std::make_shared<NavigationBar>())
    , m_popGesture(std::make_shared<PanGestureRecognizer>())
{
    if (root) {
        root->setParentViewController(this);
        m_stack.push_back(std::move(root));
    }
    // The edge swipe back: a pan that starts at the left edge of a stack with a screen
    // above the root, and pops when it ends a third of the way across.
    m_popGesture->setShouldBegin([this](GestureRecognizer& g) {
        // The start point is the current location less the translation so far. Example: now at x =
        // 35 after moving 30 gives a start of 5, under 20, so the pan may begin. A leftward or an
        // inner-screen start never begins.
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        Point now = pan.locationInView(nullptr);
        Point moved = pan.translationInView(nullptr);
        return m_stack.size() > 1 && now.x - moved.x < 20 && moved.x > 0;
    });
    m_popGesture->addTarget([this](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        // Pops only when the pan ends; on a 320-wide screen it must have moved more than about
        // 106.7 points.
        if (g.state() == GestureRecognizerState::Ended && pan.translationInView(nullptr).x > Screen::mainBounds().width() / 3)
            popViewControllerAnimated(true);
    });
}

NavigationController::~NavigationController()
{
    // Views and items may outlive this controller; none may call back into it.
    m_popGesture->setShouldBegin(nullptr);
    m_popGesture->removeAllTargets();
    // Showing no item drops the bar's back action, which captures this.
    m_bar->showItem(nullptr, nullptr);
    if (m_shownItem)
        m_shownItem->setChangeHandler(nullptr);
    if (isViewLoaded())
        if (auto root = std::dynamic_pointer_cast<LayoutView>(view()))
            root->setLayoutHandler(nullptr);
    // Only children still pointing at this controller are cleared, so one already moved to another
    // parent keeps it.
    for (auto& child : m_stack)
        if (child->parentViewController() == this)
            child->setParentViewController(nullptr);
}

void NavigationController::loadView()
{
    // The container is added before the bar, so the bar draws above every screen's view.
    auto root = std::make_shared<LayoutView>(Screen::mainBounds());
    m_container = std::make_shared<View>(root->bounds());
    root->addSubview(m_container);
    root->addSubview(m_bar);
    m_bar->setHidden(m_barHidden);
    root->addGestureRecognizer(m_popGesture);
    // The handler captures this; the destructor clears it for a root view that lives on.
    root->setLayoutHandler([this] {
        Rect b = view()->bounds();
        m_container->setFrame(b);
        m_bar->setFrame({ 0, 0, b.width(), NavigationBar::height });
        if (auto top = topViewController(); top && top->isViewLoaded())
            top->view()->setFrame(m_container->bounds());
    });
    // The view must be set before installTop and updateBar, as both do nothing until isViewLoaded
    // is true.
    setView(root);
    installTop();
    updateBar();
}

// Only the top screen gets appearance forwarding; screens lower in the stack stay hidden.
std::vector<ViewController*> NavigationController::appearanceChildren() const
{
    if (m_stack.empty())
        return {};
    return { m_stack.back().get() };
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // Stored as well as applied, so a view loaded later starts with the same choice.
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
}

void NavigationController::installTop()
{
    if (isViewLoaded() && m_container)
        showChildViewIn(*m_container, topViewController());
}

void NavigationController::updateBar()
{
    if (!isViewLoaded())
        return;
    auto top = topViewController();
    NavigationItem* item = top ? &top->navigationItem() : nullptr;
    // The previous item's change handler is dropped so edits to a screen no longer on top do not
    // refresh the bar.
    if (m_shownItem && m_shownItem != item)
        m_shownItem->setChangeHandler(nullptr);
    m_shownItem = item;
    if (item) {
        // Holds the bar weakly, so an item that outlives the bar never touches a freed one.
        item->setChangeHandler([weakBar = std::weak_ptr<NavigationBar>(m_bar)] {
            if (auto bar = weakBar.lock())
                bar->refresh();
        });
    }
    std::function<void()> back;
    std::string backTitle;
    // A back button only above the root. Its title comes from the back item of the screen just
    // below; with none, it stays empty and the bar uses its default.
    if (m_stack.size() > 1) {
        back = [this] { popViewControllerAnimated(true); };
        if (const auto& below = m_stack[m_stack.size() - 2]->navigationItem().backBarButtonItem())
            backTitle = below->title();
    }
    m_bar->showItem(item, back, backTitle);
}

void NavigationController::updateTabBar()
{
    if (auto tab = tabBarController())
        tab->updateTabBarVisibility();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from, std::vector<std::shared_ptr<ViewController>> released, bool animated)
{
    // Keeps the controller alive for the whole call, and through keep inside finish until that
    // runs.
    auto protector = sharedController();
    auto to = topViewController();
    if (to)
        to->view(); // loaded before any screen hears of the move
    bool visible = isVisible();
    // When the top did not change (for example, setViewControllers with the same last screen), no
    // appearance calls are made.
    bool changed = from != to;
    if (visible && changed) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    installTop();
    updateBar();
    updateTabBar();
    auto held = released;
    auto finish = [this, from, to, released = std::move(released), visible, changed, keep = protector] {
        if (visible && changed) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        // A released screen is unparented only if still ours and not back on the stack, so a
        // screen popped and pushed again before finish runs keeps its parent.
        for (const auto& gone : released)
            if (gone->parentViewController() == this && std::find(m_stack.begin(), m_stack.end(), gone) == m_stack.end())
                gone->setParentViewController(nullptr);
    };
    // The did-calls of an animated move come when it has been shown; the screens taken
    // off the stack are held until then, so a screen may pop itself from its own button.
    if (animated) {
        RunLoop::main().post(std::move(finish));
    } else {
        finish();
        // Without animation the did-calls happen now, but the released screens are still held
        // until the run loop next runs this task, so a screen popping itself is not destroyed
        // while its own code is running.
        RunLoop::main().post([held = std::move(held)] { (void)held; });
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    // A null screen or one already on the stack is ignored.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    auto from = topViewController();
    controller->setParentViewController(this);
    m_stack.push_back(controller);
    transition(from, {}, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // The root is never popped; on a stack of one or none nothing happens.
    if (m_stack.size() <= 1)
        return nullptr;
    auto popped = m_stack.back();
    m_stack.pop_back();
    transition(popped, { popped }, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.size() <= 1)
        return {};
    // Everything above the root, in stack order, is handed back and released after the transition.
    std::vector<std::shared_ptr<ViewController>> popped(m_stack.begin() + 1, m_stack.end());
    auto from = m_stack.back();
    m_stack.resize(1);
    transition(from, popped, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target, bool animated)
{
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [&](const auto& c) { return c.get() == target; });
    // A target that is missing or already on top pops nothing.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    auto from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    transition(from, popped, animated);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> released;
    // Only screens absent from the new list are released; kept ones stay parented.
    for (const auto& old : m_stack)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            released.push_back(old);
    for (const auto& controller : controllers)
        controller->setParentViewController(this);
    // The new list replaces the stack as given, so duplicates or a null entry in it are not
    // filtered out.
    m_stack = std::move(controllers);
    transition(from, std::move(released), animated);
}

}
