#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class View;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked when the gesture is about to begin (a tap about to be recognised, a pan
    // that has moved far enough); NO makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

// Watches the touches of the view it is attached to (and of that view's subviews) and
// calls its actions when its gesture is recognised. Once recognised, the touches are
// cancelled for the view that had them, unless cancelsTouchesInView is off. A tap that
// lands on a control inside the view is left to the control.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;

    void addTarget(Action action) { m_actions.push_back(std::move(action)); }
    void removeAllTargets() { m_actions.clear(); }
    GestureRecognizerState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool on) { m_cancelsTouchesInView = on; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    // Answers the delegate's shouldBegin the same way, without a delegate object.
    void setShouldBegin(std::function<bool(GestureRecognizer&)> check) { m_shouldBegin = std::move(check); }

    View* view() const { return m_view; }
    // Where the touch is now (or ended), in the view's coordinates (nullptr: window).
    Point locationInView(const View*) const;

    // --- driven by the window ---
    virtual void touchBegan(const Touch&, bool onControl) = 0;
    virtual void touchMoved(const Touch&) = 0;
    virtual void touchEnded(const Touch&) = 0;
    virtual void touchCancelled(const Touch&);
    // Back to Possible once the touch sequence is over.
    void reset();
    bool hasRecognized() const { return m_recognized; }

protected:
    friend class View;
    bool askShouldBegin();
    // Moves to the state and calls the actions (for Began, Changed, Ended).
    void setStateAndNotify(GestureRecognizerState);
    Point m_windowLocation;
    bool m_recognized { false };

private:
    View* m_view { nullptr };
    std::vector<Action> m_actions;
    GestureRecognizerState m_state { GestureRecognizerState::Possible };
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::function<bool(GestureRecognizer&)> m_shouldBegin;
};

// Recognised when a touch ends within a short distance of where it began.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    void touchBegan(const Touch&, bool onControl) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;
    static constexpr double allowableMovement = 10;

private:
    Point m_start;
    bool m_onControl { false };
};

// Begins once the touch has moved past a threshold; reports the translation since the
// touch went down, in Changed calls, and Ended when the finger lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    void touchBegan(const Touch&, bool onControl) override;
    void touchMoved(const Touch&) override;
    void touchEnded(const Touch&) override;

    Point translationInView(const View*) const;
    void setTranslation(Point translation, const View*);
    // Points per second over the latest move.
    Point velocityInView(const View*) const;
    static constexpr double beginThreshold = 10;

private:
    Point m_start;
    Point m_previous;
    double m_previousTime { 0 };
    double m_lastTime { 0 };
};

}
