/*
 * Carries touches up the responder chain and moves first-responder status between the responders
 * of one window. Touch locations convert from window coordinates into a view's coordinates. Each
 * default touch handler forwards to nextResponder, so an unhandled touch climbs until some
 * responder handles it or the chain ends. becomeFirstResponder asks the window's current first
 * responder to resign, and gives up if it refuses.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

Point Touch::locationInView(const View* target) const
{
    // A null target returns the stored window coordinates unchanged.
    return target ? target->convertPointFromView(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* target) const
{
    return target ? target->convertPointFromView(previousWindowLocation, nullptr) : previousWindowLocation;
}

void Responder::touchesBegan(const Touches& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const Touches& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const Touches& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const Touches& touches, const Event& event)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool Responder::isFirstResponder() const
{
    Window* window = responderWindow();
    return window && window->firstResponder().get() == this;
}

bool Responder::becomeFirstResponder()
{
    if (!canBecomeFirstResponder())
        return false;
    Window* window = responderWindow();
    // A responder that no shared pointer owns, or one still under construction, cannot become
    // first responder.
    auto self = weak_from_this().lock();
    if (!window || !self)
        return false;
    auto current = window->firstResponder();
    if (current.get() == this)
        return true;
    if (current) {
        // The flag is set only while the current responder resigns on this responder's behalf.
        window->m_switchingResponder = true;
        bool resigned = current->resignFirstResponder();
        window->m_switchingResponder = false;
        if (!resigned)
            return false;
    }
    window->setFirstResponderInternal(self);
    return true;
}

bool Responder::resignFirstResponder()
{
    Window* window = responderWindow();
    // Resigning when this object does not hold first-responder status succeeds, since there is
    // nothing to give up.
    if (!window || window->firstResponder().get() != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    window->setFirstResponderInternal(nullptr);
    return true;
}

}
