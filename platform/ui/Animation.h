#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/Geometry.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A timing curve: a cubic Bézier from (0,0) to (1,1) through two control points,
// mapping the fraction of time elapsed to the fraction of the change made.
class TimingFunction {
public:
    TimingFunction() = default; // linear
    TimingFunction(double x1, double y1, double x2, double y2)
        : m_x1(x1)
        , m_y1(y1)
        , m_x2(x2)
        , m_y2(y2)
    {
    }
    static TimingFunction linear() { return { 0, 0, 1, 1 }; }
    static TimingFunction easeIn() { return { 0.42, 0, 1, 1 }; }
    static TimingFunction easeOut() { return { 0, 0, 0.58, 1 }; }
    static TimingFunction easeInEaseOut() { return { 0.42, 0, 0.58, 1 }; }
    // The layer default when no function is set.
    static TimingFunction defaultFunction() { return { 0.25, 0.1, 0.25, 1 }; }

    // Progress (may leave 0...1 when a control point does) at time fraction t in 0...1.
    double solve(double t) const;
    bool operator==(const TimingFunction&) const = default;

private:
    double m_x1 { 0 }, m_y1 { 0 }, m_x2 { 1 }, m_y2 { 1 };
};

enum class ViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Options of a view animation.
struct ViewAnimationOptions {
    ViewAnimationCurve curve { ViewAnimationCurve::EaseInOut };
    // Kept for the callers that ask for them: views always take touches during an
    // animation here, and layout runs when a frame changes anyway.
    bool allowUserInteraction { false };
    bool layoutSubviews { false };
    bool beginFromCurrentState { false };

    static ViewAnimationOptions withCurve(ViewAnimationCurve c)
    {
        ViewAnimationOptions o;
        o.curve = c;
        return o;
    }
    TimingFunction timingFunction() const;
};

enum class FillMode { Removed, Forwards, Backwards, Both };

// A basic animation of one layer key path between two values. Key paths:
// "transform.rotation.z" (also "transform.rotation"), "transform.scale",
// "transform.scale.x", "transform.scale.y", "opacity" and "position" (two values).
// It changes only what is shown, never the view's own properties.
class BasicAnimation {
public:
    explicit BasicAnimation(std::string keyPath)
        : m_keyPath(std::move(keyPath))
    {
    }
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath) { return std::make_shared<BasicAnimation>(std::move(keyPath)); }

    const std::string& keyPath() const { return m_keyPath; }
    // Empty: start from / end at the layer's current value.
    const std::vector<double>& fromValue() const { return m_from; }
    const std::vector<double>& toValue() const { return m_to; }
    void setFromValue(double v) { m_from = { v }; }
    void setToValue(double v) { m_to = { v }; }
    void setFromValue(Point p) { m_from = { p.x, p.y }; }
    void setToValue(Point p) { m_to = { p.x, p.y }; }

    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // Seconds after the animation is added.
    double beginOffset() const { return m_beginOffset; }
    void setBeginOffset(double seconds) { m_beginOffset = seconds; }
    const TimingFunction& timingFunction() const { return m_timing; }
    void setTimingFunction(const TimingFunction& f) { m_timing = f; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode) { m_fillMode = mode; }
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }
    // 0 runs once; fractions run part of a last cycle.
    double repeatCount() const { return m_repeatCount; }
    void setRepeatCount(double count) { m_repeatCount = count; }

    // Told when the animation stops: finished is true when it ran to its end, false
    // when it was replaced under its key or removed first. Always called from the run
    // loop, never from inside the call that replaced it.
    using StopHandler = std::function<void(bool finished)>;
    void setStopHandler(StopHandler handler) { m_stop = std::move(handler); }
    const StopHandler& stopHandler() const { return m_stop; }

    double activeDuration() const;
    // The value at `elapsed` seconds after the start (before the timing function is
    // applied the fraction is cut to 0...1, and to the cycle for repeats).
    std::vector<double> valueAt(double elapsed, const std::vector<double>& from, const std::vector<double>& to) const;

private:
    std::string m_keyPath;
    std::vector<double> m_from;
    std::vector<double> m_to;
    double m_duration { 0.25 };
    double m_beginOffset { 0 };
    TimingFunction m_timing = TimingFunction::defaultFunction();
    FillMode m_fillMode { FillMode::Removed };
    bool m_removedOnCompletion { true };
    double m_repeatCount { 0 };
    StopHandler m_stop;
};

// Drives every running animation on the main run loop's clock. Values are computed
// from the clock whenever they are read, so they are exact at any instant; ends are
// timed to the microsecond, and a 60 Hz frame tick runs only while something animates
// (the host redraws on it).
class Animator {
public:
    static Animator& shared();
    // One frame of anything that moves on screen, 60 a second.
    static constexpr std::chrono::microseconds frameInterval { 16'667 };

    bool isAnimating() const;
    // The main loop's clock in microseconds; animations keep their instants in these
    // units so that ends fall exactly where they are due.
    static std::int64_t nowMicros();
    void setFrameHandler(std::function<void()> handler) { m_frameHandler = std::move(handler); }
    // Drops everything (a test's teardown).
    void reset();

    // --- used by views and layers ---
    // One animateWithDuration call: its instants, curve and completion.
    struct Group {
        std::int64_t begin { 0 };
        std::int64_t end { 0 };
        TimingFunction timing;
        std::function<void(bool)> completion;
        bool done { false };
        // Progress (after the curve) at the instant.
        double progressAt(std::int64_t now) const;
    };
    void addGroup(std::shared_ptr<Group>);
    // Calls the group's completion from the run loop with finished false.
    void cancelGroup(const std::shared_ptr<Group>&);
    void viewDidStartAnimating(class View*);
    void viewWillBeDestroyed(class View*);
    void reschedule();

private:
    Animator() = default;
    void fireDue();
    std::vector<class View*> m_views;
    std::vector<std::shared_ptr<Group>> m_groups;
    Timer m_endTimer;
    Timer m_frameTimer;
    std::function<void()> m_frameHandler;
};

}
