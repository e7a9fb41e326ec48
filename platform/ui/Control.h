#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) { return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
constexpr bool operator&(ControlEvent a, ControlEvent b) { return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0; }

// A control's state; Normal is the empty set.
enum class ControlState : std::uint32_t {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};
constexpr ControlState operator|(ControlState a, ControlState b) { return static_cast<ControlState>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
constexpr bool operator&(ControlState a, ControlState b) { return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0; }

// A view that turns touches into events sent to its targets: touch-up-inside for a
// tap that ends inside it, value-changed and the editing events for controls that
// have a value. A control takes the touches it tracks: they do not travel on to the
// next responder.
class Control : public View {
public:
    using View::View;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool);
    ControlState state() const;

    using Action = std::function<void(Control& sender)>;
    // Handlers that outlive their owner should hold it weakly. Returns an id for
    // removeTarget.
    int addTarget(Action, ControlEvent events);
    void removeTarget(int id);
    void removeAllTargets();
    bool hasTargets(ControlEvent) const;
    // Runs every handler registered for the event, in the order they were added. The
    // control is kept alive for the length of the call, even when a handler removes
    // it from the screen.
    void sendActionsForControlEvents(ControlEvent);

    bool isTracking() const { return m_tracking; }

    std::shared_ptr<View> hitTest(Point) override;
    void touchesBegan(const Touches&, const Event&) override;
    void touchesMoved(const Touches&, const Event&) override;
    void touchesEnded(const Touches&, const Event&) override;
    void touchesCancelled(const Touches&, const Event&) override;

protected:
    // Subclasses that react to a finished tap themselves (a page control) override
    // this; the default does nothing beyond the events.
    virtual void didEndTracking(const Touch&, bool inside) { (void)inside; }
    // Touches ending this far outside still count as inside, as with a finger.
    static constexpr double touchSlop = 70;
    bool isTouchInside(const Touch&) const;

private:
    struct Target {
        int id;
        Action action;
        ControlEvent events;
    };
    std::vector<Target> m_targets;
    int m_nextTargetId { 1 };
    bool m_enabled { true };
    bool m_highlighted { false };
    bool m_selected { false };
    bool m_tracking { false };
};

}
