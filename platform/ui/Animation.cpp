/*
 * Implements cubic-Bézier timing curves, the per-cycle value of a basic animation, and the shared
 * animator that times group and view-animation ends on the main run loop. addGroup and
 * viewDidStartAnimating register work and call reschedule, which points one timer at the earliest
 * end and keeps a repeating frame timer running while anything remains. When the end timer fires,
 * fireDue gathers every due completion, updates the lists and timers, and only then runs the
 * gathered calls.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double bezier(double t, double p1, double p2)
{
    double u = 1 - t;
    // One axis of the curve at parameter t, with the end points fixed at 0 and 1 and the two
    // control coordinates given.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2)
{
    double u = 1 - t;
    // Derivative of bezier with respect to t, the denominator of the Newton step.
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}


}

double TimingFunction::solve(double x) const
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // Find the curve parameter whose x is the time fraction: Newton's method from a
    // good start, then bisection where the slope is too flat to trust.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(t, m_x1, m_x2) - x;
        if (std::fabs(error) < 1e-9)
            return bezier(t, m_y1, m_y2);
        double slope = bezierSlope(t, m_x1, m_x2);
        // A near-flat slope would make the step huge, so Newton gives up and bisection takes over.
        if (std::fabs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    double lo = 0, hi = 1;
    t = x;
    // Bisection restarts at t = x over 0...1 and halves until within 1e-9 or 60 steps, then reads
    // the y curve at the last t.
    for (int i = 0; i < 60; ++i) {
        double value = bezier(t, m_x1, m_x2);
        if (std::fabs(value - x) < 1e-9)
            break;
        if (value < x)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, m_y1, m_y2);
}

TimingFunction ViewAnimationOptions::timingFunction() const
{
    // EaseInOut, and any value outside the listed ones, falls through to easeInEaseOut.
    switch (curve) {
    case ViewAnimationCurve::EaseIn:
        return TimingFunction::easeIn();
    case ViewAnimationCurve::EaseOut:
        return TimingFunction::easeOut();
    case ViewAnimationCurve::Linear:
        return TimingFunction::linear();
    case ViewAnimationCurve::EaseInOut:
        break;
    }
    return TimingFunction::easeInEaseOut();
}

double BasicAnimation::activeDuration() const
{
    // A repeat count of 0 means one cycle; duration 0.4 with repeat 2.5 gives 1.0 s.
    return m_duration * (m_repeatCount > 0 ? m_repeatCount : 1);
}

std::vector<double> BasicAnimation::valueAt(double elapsed, const std::vector<double>& from, const std::vector<double>& to) const
{
    // A zero or negative duration, or from and to of different sizes, yields the end value at
    // once.
    if (m_duration <= 0 || from.size() != to.size())
        return to;
    double active = activeDuration();
    // Duration 0.4, repeat 2, elapsed 0.5: position 1.25, fraction 0.25; any elapsed past 0.8 is
    // cut to 0.8.
    double e = std::clamp(elapsed, 0.0, active);
    double position = e / m_duration;
    double fraction = position - std::floor(position);
    if (fraction == 0 && e > 0 && e >= active)
        fraction = 1; // the end of the last whole cycle, not the start of another
    double progress = m_timing.solve(fraction);
    std::vector<double> value(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        value[i] = from[i] + (to[i] - from[i]) * progress;
    return value;
}

double Animator::Group::progressAt(std::int64_t now) const
{
    // Once begin has passed, a zero-length or inverted group reports 1, so the division below
    // always has a positive span.
    if (now <= begin)
        return 0;
    if (now >= end || end <= begin)
        return 1;
    return timing.solve(static_cast<double>(now - begin) / static_cast<double>(end - begin));
}

Animator& Animator::shared()
{
    static Animator animator;
    return animator;
}

std::int64_t Animator::nowMicros()
{
    return RunLoop::main().now().count();
}

bool Animator::isAnimating() const
{
    if (!m_groups.empty())
        return true;
    return std::any_of(m_views.begin(), m_views.end(), [](View* view) { return view->hasRunningAnimations(); });
}

void Animator::reset()
{
    m_endTimer.stop();
    m_frameTimer.stop();
    // Nothing is told: the test that started these is over. Completions may hold the
    // views that still point at their groups; dropping them breaks that cycle.
    for (auto& group : m_groups)
        group->completion = nullptr;
    m_groups.clear();
    m_views.clear();
    m_frameHandler = nullptr;
}

void Animator::addGroup(std::shared_ptr<Group> group)
{
    m_groups.push_back(std::move(group));
    reschedule();
}

void Animator::cancelGroup(const std::shared_ptr<Group>& group)
{
    if (group->done)
        return;
    group->done = true;
    // Marked done and removed at once, so a later cancel or end for it does nothing; the
    // completion runs later from the run loop with finished false.
    std::erase(m_groups, group);
    if (auto completion = group->completion)
        RunLoop::main().post([completion] { completion(false); });
}

void Animator::viewDidStartAnimating(View* view)
{
    // Each view is kept once however often it starts animating.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    reschedule();
}

void Animator::viewWillBeDestroyed(View* view)
{
    std::erase(m_views, view);
}

void Animator::reschedule()
{
    std::int64_t next = -1;
    // Takes the earliest of every group end and every view event; a negative view event means that
    // view has nothing pending.
    for (const auto& group : m_groups)
        if (next < 0 || group->end < next)
            next = group->end;
    for (View* view : m_views) {
        std::int64_t event = view->nextAnimationEvent();
        if (event >= 0 && (next < 0 || event < next))
            next = event;
    }
    // Timers are set anew each time: a test's loop reset may have dropped the old ones.
    if (next < 0) {
        m_endTimer.stop();
        m_frameTimer.stop();
        return;
    }
    // An end already past is fired with zero delay.
    std::int64_t delay = std::max<std::int64_t>(0, next - nowMicros());
    m_endTimer.start(Duration(delay), [this] { fireDue(); });
    m_frameTimer.startRepeating(frameInterval, [this] {
        if (m_frameHandler)
            m_frameHandler();
    });
}

void Animator::fireDue()
{
    std::int64_t now = nowMicros();
    std::vector<std::function<void()>> calls;
    // Views add their own due completions first, then groups ending at or before now are removed
    // and added.
    for (View* view : m_views)
        view->finishDueAnimations(now, calls);
    std::vector<std::shared_ptr<Group>> due;
    for (const auto& group : m_groups)
        if (group->end <= now)
            due.push_back(group);
    for (const auto& group : due) {
        std::erase(m_groups, group);
        group->done = true;
        if (group->completion)
            calls.push_back([completion = group->completion] { completion(true); });
    }
    // Views with nothing still running stop being tracked before the timers are set again.
    std::erase_if(m_views, [](View* view) { return !view->hasRunningAnimations(); });
    reschedule();
    // Calls run only after the lists and timers are updated, so a completion that adds or cancels
    // animations changes lists no longer being walked.
    for (auto& call : calls)
        call();
}

}
