/*
 * Base control that turns touches into highlight changes and control events, then dispatches those
 * events to registered actions. touchesBegan starts tracking and touchesMoved keeps the highlight
 * in step with whether the finger is inside. touchesEnded or touchesCancelled stops tracking, and
 * state() combines the enabled, highlighted and selected flags into a bitmask.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace platform {

void Control::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // A disabled control never stays highlighted.
    if (!enabled)
        m_highlighted = false;
}

void Control::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
}

void Control::setSelected(bool selected)
{
    m_selected = selected;
}

ControlState Control::state() const
{
    ControlState state = ControlState::Normal;
    // Flags combine, so a disabled, selected control reports Disabled | Selected.
    if (m_highlighted)
        state = state | ControlState::Highlighted;
    if (!m_enabled)
        state = state | ControlState::Disabled;
    if (m_selected)
        state = state | ControlState::Selected;
    return state;
}

int Control::addTarget(Action action, ControlEvent events)
{
    // Ids come from a counter that only grows, so a removed id is never handed out again.
    int id = m_nextTargetId++;
    m_targets.push_back({ id, std::move(action), events });
    return id;
}

void Control::removeTarget(int id)
{
    // An unknown id removes nothing.
    std::erase_if(m_targets, [id](const Target& t) { return t.id == id; });
}

void Control::removeAllTargets()
{
    m_targets.clear();
}

bool Control::hasTargets(ControlEvent event) const
{
    // Events are a bitmask: a target registered for TouchDown | TouchUpInside matches either
    // event.
    return std::any_of(m_targets.begin(), m_targets.end(), [event](const Target& t) { return t.events & event; });
}

void Control::sendActionsForControlEvents(ControlEvent event)
{
    // A handler may take this control off the screen, or swap the whole tree away.
    auto protector = sharedView();
    // Dispatch uses a copy, so a handler that adds or removes targets does not disturb the loop.
    auto targets = m_targets;
    for (const auto& target : targets)
        if ((target.events & event) && target.action)
            target.action(*this);
}

std::shared_ptr<View> Control::hitTest(Point p)
{
    // A disabled control lets touches through to the view behind it, so a tap on a
    // disabled button inside a row still selects the row.
    if (!m_enabled)
        return nullptr;
    return View::hitTest(p);
}

bool Control::isTouchInside(const Touch& touch) const
{
    Point p = touch.locationInView(this);
    // The bounds are grown by touchSlop on every side, so a finger drifting slightly off the
    // control still counts as inside.
    return bounds().insetBy(-touchSlop, -touchSlop).contains(p);
}

void Control::touchesBegan(const Touches& touches, const Event&)
{
    if (!m_enabled || touches.empty())
        return;
    m_tracking = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touches& touches, const Event&)
{
    if (!m_tracking || touches.empty())
        return;
    bool inside = isTouchInside(touches.front());
    // Highlight is set only when it changes, so subclasses overriding setHighlighted are not
    // called on every move.
    if (inside != m_highlighted)
        setHighlighted(inside);
}

void Control::touchesEnded(const Touches& touches, const Event&)
{
    if (!m_tracking || touches.empty())
        return;
    auto protector = sharedView();
    m_tracking = false;
    setHighlighted(false);
    bool inside = isTouchInside(touches.front());
    // Subclasses hear the end of tracking even if the control was disabled mid-touch; only the
    // actions are skipped.
    didEndTracking(touches.front(), inside);
    if (!m_enabled)
        return;
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touches&, const Event&)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    // Sent even if the control was disabled while tracking.
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}
