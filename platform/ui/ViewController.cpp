/*
 * Implements the screen controller: it loads the root view lazily, looks up containers through the
 * parent chain, tracks appearance state and handles modal presentation. Presentations always live
 * on the container root, the topmost m_parent. That root holds a shared_ptr to the presented
 * controller, and the presented one keeps a raw back pointer. Presenting and dismissing both raise
 * the window's m_slidingScreens around a shared finish step, which runs at once or when the slide
 * ends. Appearance is a four-state machine: begin sets Appearing or Disappearing, end settles it,
 * and each then recurses into appearanceChildren.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <cxxabi.h>
#include <typeinfo>

namespace platform {

ViewController::ViewController() = default;

// The back pointer is cleared only while the view still names this controller, so a view that
// another controller adopted through setView keeps its owner.
ViewController::~ViewController()
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    // A presenter that goes takes what it presents off the window with it.
    if (m_presented) {
        // The presented controller can live on through other owners, and clearing its raw back
        // pointer stops it from pointing at this destroyed presenter.
        m_presented->m_presenting = nullptr;
        if (m_presented->isViewLoaded())
            m_presented->view()->removeFromSuperview();
    }
}

std::shared_ptr<View> ViewController::view()
{
    // m_loading stops re-entry: a loadView override that calls view() gets the still-null pointer
    // back instead of recursing. viewDidLoad runs after the flag is cleared, so view() inside it
    // returns the loaded view.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::mainBounds()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::showChildViewIn(View& container, const std::shared_ptr<ViewController>& shown)
{
    // A copy of the subview list is walked because removeFromSuperview changes the container's
    // list. isViewLoaded is tested before shown->view(), so this test never loads the child.
    for (const auto& child : std::vector<std::shared_ptr<View>>(container.subviews()))
        if (!shown || !shown->isViewLoaded() || child != shown->view())
            child->removeFromSuperview();
    if (!shown)
        return;
    auto view = shown->view();
    view->setFrame(container.bounds());
    // The kept view is added only when it is not already here, so it is not removed and
    // re-inserted.
    if (view->superview() != &container)
        container.addSubview(view);
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::loadView()
{
    setView(std::make_shared<View>(Screen::mainBounds()));
}

void ViewController::setTitle(std::string title)
{
    // The title is copied into m_title before the argument is moved into the navigation item, so
    // both hold the same text.
    m_title = title;
    m_navigationItem.setTitle(std::move(title));
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so the controller itself never counts, and the nearest
    // ancestor of that type wins.
    for (ViewController* parent = m_parent; parent; parent = parent->m_parent)
        if (auto nav = dynamic_cast<NavigationController*>(parent))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* parent = m_parent; parent; parent = parent->m_parent)
        if (auto tab = dynamic_cast<TabBarController*>(parent))
            return tab;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::sharedController()
{
    return sharedThis<ViewController>();
}

Responder* ViewController::nextResponder() const
{
    // Events pass through the view hierarchy first. A controller with no view, or with a detached
    // view, hands them straight to its parent controller.
    if (m_view && m_view->superview())
        return m_view->superview();
    return m_parent;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // The strong reference keeps this controller alive if a will-callback drops its last other
    // owner.
    auto protector = sharedController();
    if (appearing) {
        // A repeated call returns before the child loop, so the children are not visited again
        // either.
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        // Loading here makes viewDidLoad come before viewWillAppear.
        view();
        m_appearance = Appearance::Appearing;
        // The flag is stored so that endAppearanceTransition passes the same value to the
        // did-call.
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    auto protector = sharedController();
    // Only a transition that is pending settles. In Appeared or Disappeared the call returns
    // without reaching the children.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

std::string ViewController::debugDescription() const
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free. When status is nonzero the mangled
    // name is used. typeid(*this) gives the dynamic type, so subclasses report their own name.
    char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*this).name();
    std::free(readable);
    // For example, "platform::NavigationController" with the title "Home" becomes
    // "NavigationController 'Home'".
    if (auto at = name.rfind("::"); at != std::string::npos)
        name = name.substr(at + 2);
    return name + (m_title.empty() ? "" : " '" + m_title + "'");
}

ViewController* ViewController::containerRoot()
{
    ViewController* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

const ViewController* ViewController::containerRoot() const
{
    return const_cast<ViewController*>(this)->containerRoot();
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    // The lookup goes through the root, so any child inside a container answers for the whole
    // container.
    return containerRoot()->m_presented;
}

ViewController* ViewController::presentingViewController() const
{
    return containerRoot()->m_presenting;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion)
{
    ViewController* presenter = containerRoot();
    Window* window = presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    std::string refusal;
    // The first matching reason is used. The checks refuse self-presentation, a controller that
    // sits in a container, and one already presented elsewhere.
    if (!controller || controller.get() == presenter || controller->m_parent || controller->m_presenting)
        refusal = "it is shown elsewhere";
    else if (presenter->m_presented)
        refusal = presenter->debugDescription() + " already presents " + presenter->m_presented->debugDescription();
    else if (!window)
        refusal = presenter->debugDescription() + " is not in a window";
    // A refused presentation is only logged, and the completion never runs.
    if (!refusal.empty()) {
        Log::write("presentViewController: " + (controller ? controller->debugDescription() : std::string("nothing")) + " is not presented: " + refusal);
        return;
    }
    // finish captures this reference, so the presenter outlives the slide even if its other owners
    // let it go.
    auto keepPresenter = presenter->sharedController();
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    auto view = controller->view(); // loaded before any screen hears of the move
    Rect bounds = window->bounds();
    view->setFrame(bounds);
    // The view goes directly above the presenter's view rather than on top of the window.
    window->insertSubviewAbove(view, presenter->view().get());

    // Appearance calls are paired only when the presenter is in sight. An unseen presenter sends
    // none, to either controller.
    bool visible = presenter->isVisible();
    if (visible) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    auto weakWindow = window->weakThis<Window>();
    auto finish = [keepPresenter, controller, visible, weakWindow, completion = std::move(completion)](bool) {
        if (auto slidingWindow = weakWindow.lock())
            --slidingWindow->m_slidingScreens;
        // If a dismissal started or finished during the slide, dismissPresented's finish does the
        // appearance calls. Hiding the presenter here would hide a screen that is coming back.
        if (keepPresenter->m_presented != controller || keepPresenter->m_dismissing)
            return; // taken away while it came
        keepPresenter->view()->setHidden(true);
        if (visible) {
            keepPresenter->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    // The count goes up before finish can run synchronously, so its decrement balances it, for
    // example 0 to 1 and back to 0.
    ++window->m_slidingScreens;
    if (!animated) {
        finish(true);
        return;
    }
    // The view starts one window height down. With 568-point bounds the origin is at y 568, and it
    // animates back to 0.
    view->setFrame(bounds.offsetBy(0, bounds.height()));
    View::animateWithDuration(presentationDuration, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::EaseOut), [view, bounds] { view->setFrame(bounds); }, finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // When neither case holds, nothing happens and the completion never runs.
    ViewController* root = containerRoot();
    if (root->m_presented)
        root->dismissPresented(animated, std::move(completion));
    else if (root->m_presenting)
        root->m_presenting->dismissPresented(animated, std::move(completion));
}

void ViewController::removePresentedAtOnce()
{
    // Moving out clears m_presented first, so re-entrant calls during the callbacks find nothing
    // presented.
    auto presented = std::move(m_presented);
    if (!presented)
        return;
    // The recursion removes the deepest presented screen before the one beneath it.
    presented->removePresentedAtOnce();
    if (presented->isVisible()) {
        presented->beginAppearanceTransition(false, false);
        presented->endAppearanceTransition();
    }
    if (presented->isViewLoaded())
        presented->view()->removeFromSuperview();
    presented->m_presenting = nullptr;
    if (isViewLoaded())
        view()->setHidden(false);
    // The last reference is dropped on a later run-loop turn, so a controller whose own callback
    // led here is not destroyed while that callback runs.
    RunLoop::main().post([presented = std::move(presented)]() mutable { presented.reset(); });
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    auto presented = m_presented;
    // m_dismissing makes a second dismissal a no-op during the slide. It also makes
    // presentViewController's pending finish return early.
    if (!presented || m_dismissing)
        return;
    auto keepPresenter = sharedController();
    // What the presented screen shows over itself goes at once; only it slides.
    presented->removePresentedAtOnce();
    m_dismissing = true;
    // The presenter is unhidden before the slide so that it shows beneath the departing screen.
    view()->setHidden(false);
    bool visible = presented->isVisible();
    if (visible) {
        presented->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    auto view = presented->view();
    Window* window = view->window();
    // Without a window the weak pointer is empty. The counter is then neither raised nor lowered.
    auto weakWindow = window ? window->weakThis<Window>() : std::weak_ptr<Window>();
    auto finish = [keepPresenter, presented, view, visible, weakWindow, completion = std::move(completion)](bool) mutable {
        if (auto slidingWindow = weakWindow.lock())
            --slidingWindow->m_slidingScreens;
        view->removeFromSuperview();
        keepPresenter->m_dismissing = false;
        // m_presented stays set throughout the slide, so presentedViewController reports the
        // departing screen and new presentations are refused until this point.
        if (keepPresenter->m_presented == presented)
            keepPresenter->m_presented.reset();
        presented->m_presenting = nullptr;
        if (visible) {
            presented->endAppearanceTransition();
            keepPresenter->endAppearanceTransition();
        }
        if (completion)
            completion();
        // The screen may be running the very call that dismissed it (its own button).
        RunLoop::main().post([presented = std::move(presented)]() mutable { presented.reset(); });
    };
    if (window)
        ++window->m_slidingScreens;
    // With no window there is nothing to slide against, so the dismissal completes at once.
    if (!animated || !window) {
        finish(true);
        return;
    }
    Rect bounds = window->bounds();
    View::animateWithDuration(presentationDuration, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::EaseIn), [view, bounds] { view->setFrame(bounds.offsetBy(0, bounds.height())); }, finish);
}

}
