#pragma once

#include "platform/ui/Geometry.h"

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the glass. Locations are kept in window coordinates; ask for them in
// any view's coordinates.
struct Touch {
    TouchPhase phase { TouchPhase::Began };
    Point windowLocation;
    Point previousWindowLocation;
    int tapCount { 1 };
    double timestamp { 0 }; // seconds on the run loop's clock
    std::weak_ptr<View> view;     // the view the touch began in
    std::weak_ptr<Window> window;

    // In the view's coordinates; nullptr: window coordinates.
    Point locationInView(const View* target) const;
    Point previousLocationInView(const View* target) const;
};

using Touches = std::vector<Touch>;

struct Event {
    double timestamp { 0 };
};

// Something that can take part in handling touches and text input. A touch that a
// responder does not handle goes on to its next responder: a view's view controller
// (when it is the controller's root view), then the superview, up to the window and the
// application.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;

    // This object as one of its own classes, for a call that runs later: a weak one where
    // the call holds its owner weakly and checks it, a shared one where the call must keep
    // its object alive until it has run (a protector). Both are empty while the object is
    // still being constructed or once no shared pointer owns it. T must be the object's
    // class or one of its bases.
    template<typename T>
    std::shared_ptr<T> sharedThis()
    {
        static_assert(std::is_base_of_v<Responder, T>, "sharedThis<T>: T is a responder class");
        assert(dynamic_cast<T*>(this) && "sharedThis<T>: this object is no T");
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }
    template<typename T>
    std::weak_ptr<T> weakThis() { return sharedThis<T>(); }

    virtual Responder* nextResponder() const { return nullptr; }

    // The default passes the touches on to the next responder.
    virtual void touchesBegan(const Touches&, const Event&);
    virtual void touchesMoved(const Touches&, const Event&);
    virtual void touchesEnded(const Touches&, const Event&);
    virtual void touchesCancelled(const Touches&, const Event&);

    // Text input reaches the first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    virtual void insertText(const std::string&) { }
    virtual void deleteBackward() { }
    // Inserts the general pasteboard's text, as the edit menu's Paste does.
    virtual void paste() { }
    // The keyboard's return key.
    virtual void returnKeyPressed() { }

protected:
    // The window whose first responder this can be (views: their window).
    virtual Window* responderWindow() const { return nullptr; }
};

}
