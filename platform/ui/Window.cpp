/*
 * Runs a window's root view controller, its keyboard routing, its layout passes and its touch
 * delivery. Swapping the root drives the appearance calls of the old and new controllers in a
 * fixed order and releases the old tree on a later run-loop turn. The keys go to the first
 * responder unless a modal piece lying directly in the window covers it. A touch goes first to the
 * gesture recognisers of the hit view and its superviews, and then to the view until a recogniser
 * takes it.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform {

Window::Window()
    : Window(Screen::mainBounds())
{
}

Window::Window(const Rect& frame)
    : View(frame)
{
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    MainThread::check("Window::setRootViewController");
    // Setting the same controller again does nothing, so it is never told to appear twice.
    if (controller == m_rootViewController)
        return;
    // Keeps the window alive while the old controller's callbacks run, since they may drop the
    // window's last owner.
    auto protector = sharedView();
    auto old = std::move(m_rootViewController);
    m_rootViewController = controller;
    // While the window is hidden no appearance calls are made. In that case m_rootAppeared stays
    // false, so makeKeyAndVisible makes them later.
    bool appearing = m_visible;
    if (controller)
        controller->view(); // loaded before any screen hears of the swap
    if (old)
        old->removePresentedAtOnce();
    // The old root begins to disappear before the new one begins to appear, and the old one ends
    // first as well.
    if (old && appearing)
        old->beginAppearanceTransition(false, false);
    // The old view is taken out only if it is still a subview of this window.
    if (old && old->isViewLoaded() && old->view()->superview() == this)
        old->view()->removeFromSuperview();
    if (controller) {
        auto view = controller->view();
        view->setFrame(bounds());
        // Index 0 places the root beneath alerts, sheets and presented screens that lie directly
        // in the window.
        insertSubview(view, 0);
        if (appearing)
            controller->beginAppearanceTransition(true, false);
    }
    if (old && appearing)
        old->endAppearanceTransition();
    if (controller && appearing)
        controller->endAppearanceTransition();
    m_rootAppeared = appearing && controller;
    if (old) {
        // The old tree may be running the very call that replaced it (a button's action,
        // an alert's delegate); it is let go once that call has returned.
        RunLoop::main().post([old = std::move(old)]() mutable { old.reset(); });
    }
}

void Window::makeKeyAndVisible()
{
    m_visible = true;
    setHidden(false);
    // A window that no shared_ptr owns is still shown, but the application does not record it as
    // key.
    if (auto self = sharedThis<Window>())
        Application::shared().windowBecameKey(self);
    // The flag makes the root appear at most once, here or in setRootViewController.
    if (m_rootViewController && !m_rootAppeared) {
        m_rootAppeared = true;
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

void Window::setFirstResponderInternal(const std::shared_ptr<Responder>& responder)
{
    m_firstResponder = responder;
    // The keyboard is up exactly while something that takes text is first responder.
    if (responder)
        Keyboard::shared().show();
    else if (!m_switchingResponder)
        Keyboard::shared().hide();
}

namespace {

// A presented screen covers the window until its dismissal has ended, so it holds the
// keyboard for as long.
bool holdsKeyboard(const View& piece)
{
    // A hidden piece never holds the keyboard.
    if (piece.isHidden())
        return false;
    if (piece.takesKeyboard())
        return true;
    auto* controller = piece.viewController();
    return controller && controller->presentingViewController();
}

}

std::shared_ptr<View> Window::keyboardCover() const
{
    auto responder = std::dynamic_pointer_cast<View>(firstResponder());
    // Alerts, sheets and presented screens lie directly in the window, the latest on top.
    const auto& pieces = subviews();
    // The walk runs from top to bottom. With subviews [root, alert], the first responder inside
    // root and the alert taking the keyboard, the alert is reached first and returned. With the
    // responder inside the alert, nullptr is returned.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        // With no first responder, this test never passes and the topmost holder wins.
        if (responder && (responder == *it || responder->isDescendantOfView(it->get())))
            return nullptr;
        if (holdsKeyboard(**it))
            return *it;
    }
    return nullptr;
}

std::shared_ptr<Responder> Window::keyResponder() const
{
    return keyboardCover() ? nullptr : firstResponder();
}

void Window::scheduleLayoutPass()
{
    // Coalesces requests: until the posted pass runs, further calls add nothing, so many changes
    // cost one layout.
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    auto weak = weakThis<Window>();
    // With no owning shared_ptr nothing can be posted, so the flag is cleared and a later call may
    // try again.
    if (weak.expired()) {
        m_layoutScheduled = false;
        return;
    }
    RunLoop::main().post([weak] {
        auto window = weak.lock();
        if (!window)
            return;
        // The flag is cleared before the layout, so a change made during layout schedules another
        // pass.
        window->m_layoutScheduled = false;
        window->layoutIfNeeded();
    });
}

void Window::layoutSubviews()
{
    if (m_rootViewController && m_rootViewController->isViewLoaded())
        m_rootViewController->view()->setFrame(bounds());
    // Presented screens cover the window; one on its way in or out keeps its slide.
    if (m_slidingScreens == 0)
        for (auto presented = m_rootViewController ? m_rootViewController->presentedViewController() : nullptr; presented; presented = presented->presentedViewController())
            if (presented->isViewLoaded())
                presented->view()->setFrame(bounds());
}

Responder* Window::nextResponder() const
{
    return &Application::shared();
}

std::string Window::debugDescription() const
{
    return View::debugDescription() + (m_visible ? " visible" : "");
}

void Window::touchDown(Point p)
{
    // A new touch-down while a touch is in progress first cancels the old touch.
    if (m_touchView)
        touchCancel();
    deliver(TouchPhase::Began, p);
}

void Window::touchMove(Point p)
{
    // A move or lift with no touch in progress, such as one whose start hit nothing, is ignored.
    if (m_touchView)
        deliver(TouchPhase::Moved, p);
}

void Window::touchUp(Point p)
{
    if (m_touchView)
        deliver(TouchPhase::Ended, p);
}

void Window::touchCancel()
{
    // A cancel reuses the last known location.
    if (m_touchView)
        deliver(TouchPhase::Cancelled, m_touch.windowLocation);
}

void Window::deliver(TouchPhase phase, Point p)
{
    MainThread::check("Window::deliver");
    // A view or recogniser told of the touch may take the window's last owner away.
    auto protector = sharedView();
    // The run loop's clock count is divided by 1e6, so a count of 2,500,000 gives a timestamp of
    // 2.5.
    Event event { static_cast<double>(RunLoop::main().now().count()) / 1e6 };
    if (phase == TouchPhase::Began)
        beginTouch(p, event);
    else
        continueTouch(phase, p, event);
}

void Window::beginTouch(Point p, const Event& event)
{
    // m_touchView stays null, so the rest of the touch is ignored as well.
    if (m_slidingScreens > 0)
        return;
    // Layout comes first so the hit test sees the current frames.
    layoutIfNeeded();
    Point local = convertPointFromView(p, nullptr);
    auto hit = hitTest(local);
    if (!hit)
        return;
    m_touchView = hit;
    m_touchTakenByRecognizer = false;
    m_touchRecognizers.clear();
    m_touch = Touch {};
    m_touch.phase = TouchPhase::Began;
    m_touch.windowLocation = m_touch.previousWindowLocation = p;
    m_touch.timestamp = event.timestamp;
    m_touch.view = hit;
    m_touch.window = weakThis<Window>();
    // The recognisers of the hit view and of every view above it, nearest first.
    bool controlBelow = false;
    // Each view's recognisers are told before the view itself is checked. For a button inside a
    // view with a tap recogniser, the button's own recognisers get false, while the parent's
    // recogniser gets true.
    for (View* view = hit.get(); view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers())
            if (recognizer->isEnabled()) {
                // Each recogniser starts every touch from a reset state.
                recognizer->reset();
                recognizer->touchBegan(m_touch, controlBelow);
                m_touchRecognizers.push_back(recognizer);
            }
        if (auto control = dynamic_cast<Control*>(view); control && control->isEnabled())
            controlBelow = true;
    }
    hit->touchesBegan({ m_touch }, event);
}

void Window::continueTouch(TouchPhase phase, Point p, const Event& event)
{
    // Local copies keep this pass stable if a recogniser or view changes the window's touch
    // members during delivery.
    auto view = m_touchView;
    m_touch.previousWindowLocation = m_touch.windowLocation;
    m_touch.windowLocation = p;
    m_touch.timestamp = event.timestamp;
    m_touch.phase = phase;
    auto recognizers = m_touchRecognizers;
    bool cancelView = false;
    auto runRecognizers = [&](auto step) {
        for (const auto& recognizer : recognizers) {
            auto state = recognizer->state();
            if (state == GestureRecognizerState::Failed || state == GestureRecognizerState::Cancelled)
                continue;
            // Once one recogniser has the gesture, the others give up.
            if (std::any_of(recognizers.begin(), recognizers.end(), [&](const auto& other) { return other != recognizer && other->hasRecognized(); })) {
                recognizer->touchCancelled(m_touch);
                continue;
            }
            step(*recognizer);
            if (recognizer->hasRecognized() && recognizer->cancelsTouchesInView())
                cancelView = true;
        }
    };
    switch (phase) {
    case TouchPhase::Moved:
        runRecognizers([&](GestureRecognizer& r) { r.touchMoved(m_touch); });
        break;
    case TouchPhase::Ended:
        runRecognizers([&](GestureRecognizer& r) { r.touchEnded(m_touch); });
        break;
    // Only the Cancelled phase reaches this branch, and every recogniser is told, whatever its
    // state.
    default:
        for (const auto& recognizer : recognizers)
            recognizer->touchCancelled(m_touch);
        break;
    }
    if (!m_touchTakenByRecognizer) {
        // The view receives touchesCancelled once, when a recogniser takes the touch or the touch
        // is cancelled. After that it receives no further phases.
        if (cancelView || phase == TouchPhase::Cancelled) {
            m_touchTakenByRecognizer = true;
            view->touchesCancelled({ m_touch }, event);
        } else if (phase == TouchPhase::Moved) {
            view->touchesMoved({ m_touch }, event);
        } else if (phase == TouchPhase::Ended) {
            view->touchesEnded({ m_touch }, event);
        }
    }
    // Ending or cancelling clears the touch, so isTouching turns false and later moves are
    // ignored.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& recognizer : recognizers)
            recognizer->reset();
        m_touchRecognizers.clear();
        m_touchView.reset();
        m_touchTakenByRecognizer = false;
    }
}

}
