/*
 * Recognises taps and pans from single-touch callbacks sent by the window, keeping locations in
 * window coordinates and converting them into a view on request. A subclass moves from Possible to
 * Began, Changed or Ended through setStateAndNotify, which runs the actions. It fails through
 * touchCancelled, and reset brings it back to Possible. askShouldBegin gates recognition on the
 * closure and then the delegate.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace platform {

GestureRecognizer::GestureRecognizer(Action action)
{
    // An empty action is not stored here, though addTarget stores whatever it is given.
    if (action)
        m_actions.push_back(std::move(action));
}

Point GestureRecognizer::locationInView(const View* view) const
{
    return view ? view->convertPointFromView(m_windowLocation, nullptr) : m_windowLocation;
}

bool GestureRecognizer::askShouldBegin()
{
    // The closure is asked first. A false answer stops there without asking the delegate, and with
    // neither present the answer is yes.
    if (m_shouldBegin && !m_shouldBegin(*this))
        return false;
    if (auto delegate = m_delegate.lock())
        return delegate->gestureRecognizerShouldBegin(*this);
    return true;
}

void GestureRecognizer::setStateAndNotify(GestureRecognizerState state)
{
    m_state = state;
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Ended)
        m_recognized = true;
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Changed || state == GestureRecognizerState::Ended || state == GestureRecognizerState::Cancelled) {
        // An action may drop the recognizer from its view; keep it for the call.
        auto protector = weak_from_this().lock();
        // Iterates over a copy, so an action that adds or removes targets does not disturb the
        // loop.
        auto actions = m_actions;
        for (auto& action : actions)
            if (action)
                action(*this);
    }
}

void GestureRecognizer::touchCancelled(const Touch& touch)
{
    m_windowLocation = touch.windowLocation;
    // A gesture already recognised and under way tells its actions about the cancel. From any
    // other state it fails without calling them.
    if (m_state == GestureRecognizerState::Began || m_state == GestureRecognizerState::Changed)
        setStateAndNotify(GestureRecognizerState::Cancelled);
    else
        m_state = GestureRecognizerState::Failed;
}

void GestureRecognizer::reset()
{
    m_state = GestureRecognizerState::Possible;
    m_recognized = false;
}

void TapGestureRecognizer::touchBegan(const Touch& touch, bool onControl)
{
    m_windowLocation = touch.windowLocation;
    m_start = touch.windowLocation;
    m_onControl = onControl;
}

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    m_windowLocation = touch.windowLocation;
    if (state() != GestureRecognizerState::Possible)
        return;
    // Starting from (0, 0), a move to (6, 8) is exactly 10 points away and is still a tap; a move
    // to (6, 9) is about 10.8 points away and fails it.
    if (std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y) > allowableMovement)
        touchCancelled(touch);
}

void TapGestureRecognizer::touchEnded(const Touch& touch)
{
    m_windowLocation = touch.windowLocation;
    if (state() != GestureRecognizerState::Possible)
        return;
    // A tap on a control belongs to the control.
    if (m_onControl || !askShouldBegin()) {
        touchCancelled(touch);
        return;
    }
    // Distance is judged only in touchMoved; the end point is not measured again here.
    setStateAndNotify(GestureRecognizerState::Ended);
}

void PanGestureRecognizer::touchBegan(const Touch& touch, bool)
{
    m_windowLocation = touch.windowLocation;
    // Start and previous coincide and both times are equal, so velocity reads zero until the first
    // move.
    m_start = m_previous = touch.windowLocation;
    m_previousTime = m_lastTime = touch.timestamp;
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    // The last location and time become the previous ones before the new touch is stored, so
    // velocity spans only the latest move.
    m_previous = m_windowLocation;
    m_previousTime = m_lastTime;
    m_windowLocation = touch.windowLocation;
    m_lastTime = touch.timestamp;
    switch (state()) {
    case GestureRecognizerState::Possible:
        // The comparison is strict, so a move of exactly 10 points begins the pan.
        if (std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y) < beginThreshold)
            return;
        if (!askShouldBegin()) {
            touchCancelled(touch);
            return;
        }
        setStateAndNotify(GestureRecognizerState::Began);
        return;
    case GestureRecognizerState::Began:
    case GestureRecognizerState::Changed:
        setStateAndNotify(GestureRecognizerState::Changed);
        return;
    default:
        return;
    }
}

void PanGestureRecognizer::touchEnded(const Touch& touch)
{
    m_previous = m_windowLocation;
    m_previousTime = m_lastTime;
    m_windowLocation = touch.windowLocation;
    m_lastTime = touch.timestamp;
    // A touch that never passed the threshold fails without calling the actions.
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setStateAndNotify(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        touchCancelled(touch);
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point a = view ? view->convertPointFromView(m_start, nullptr) : m_start;
    Point b = view ? view->convertPointFromView(m_windowLocation, nullptr) : m_windowLocation;
    // Both ends are converted into the view before subtracting, so a scaled or rotated view gets
    // the movement along its own axes.
    return { b.x - a.x, b.y - a.y };
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // Moves the start so that the current location reads as the given translation.
    Point now = view ? view->convertPointFromView(m_windowLocation, nullptr) : m_windowLocation;
    // A translation of (0, 0) puts the start at the current location, so later reads give the
    // movement since this call.
    Point start { now.x - translation.x, now.y - translation.y };
    m_start = view ? view->convertPointToView(start, nullptr) : start;
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    double dt = m_lastTime - m_previousTime;
    if (dt <= 0)
        return {};
    Point a = view ? view->convertPointFromView(m_previous, nullptr) : m_previous;
    Point b = view ? view->convertPointFromView(m_windowLocation, nullptr) : m_windowLocation;
    // A move of 12 points over 0.02 seconds gives 600 points per second.
    return { (b.x - a.x) / dt, (b.y - a.y) / dt };
}

}
