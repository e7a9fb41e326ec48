#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace platform {

class ViewController;

// The root of a view tree on screen. The window owns its root view controller; a new
// root replaces the old one, and whatever the old one presents, without animation, and
// the old tree is let go once the current event has been handled (so a button in the
// old tree may swap the root from its own action). Touches enter the app here.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<ViewController>);

    // Makes this the application's key window and shows it; the root controller
    // appears now if it has not yet.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return m_visible; }

    std::shared_ptr<Responder> firstResponder() const { return m_firstResponder.lock(); }

    // --- Key entry (the host and the test driver) ---
    // Keys go to the first responder, except while a modal piece lies over it: an alert,
    // a sheet or a presented screen takes the keyboard as it takes every touch, and keys
    // then go nowhere. The focus stays where it was, so the text input beneath has it
    // again, with the keyboard as it was, once the piece has gone.
    std::shared_ptr<Responder> keyResponder() const;
    // The piece that keeps the keys from the first responder (with no first responder,
    // the top-most piece that is up); nullptr when there is none.
    std::shared_ptr<View> keyboardCover() const;

    // --- Touch entry (the host and the test driver) ---
    // One finger: down, moves, up. A touch goes to the view hit at its start, and to
    // the gesture recognisers of that view and its superviews. A touch that begins
    // while a presented screen slides in or out goes nowhere.
    void touchDown(Point windowPoint);
    void touchMove(Point windowPoint);
    void touchUp(Point windowPoint);
    void touchCancel();
    bool isTouching() const { return m_touchView != nullptr; }

    Responder* nextResponder() const override;
    void layoutSubviews() override;
    std::string debugDescription() const override;

private:
    friend class Responder;
    friend class View;
    friend class ViewController;
    void setFirstResponderInternal(const std::shared_ptr<Responder>&);
    // One layout pass for the whole window, on the next turn of the run loop.
    void scheduleLayoutPass();
    bool m_layoutScheduled { false };
    // Set while the focus moves from one text input to another: the keyboard stays up.
    bool m_switchingResponder { false };
    void deliver(TouchPhase, Point);
    // The touch's first instant: the view it lands on and the recognisers above it.
    void beginTouch(Point, const Event&);
    // A move, the end or a cancel: the recognisers first, then the view unless one of
    // them took the touch.
    void continueTouch(TouchPhase, Point, const Event&);

    std::shared_ptr<ViewController> m_rootViewController;
    bool m_visible { false };
    bool m_rootAppeared { false };
    std::weak_ptr<Responder> m_firstResponder;
    // The touch in progress.
    std::shared_ptr<View> m_touchView;
    std::vector<std::shared_ptr<class GestureRecognizer>> m_touchRecognizers;
    bool m_touchTakenByRecognizer { false };
    Touch m_touch;
    // Presented screens sliding in or out now: no new touch begins meanwhile.
    int m_slidingScreens { 0 };
};

}
