/*
 * Checks the platform's animations against the fixture's stepped clock, first block animations on
 * views (delay, curve, exact end time, retargeting mid-flight, removal) and then keyed animations
 * on layers (a spin kept after its end, replacement under one key, an overshooting cubic curve,
 * repeats). Each test sets model values, then advances time and compares the presentation values,
 * which show what is on screen. An independent bisection gives the expected point on a cubic
 * timing curve, and a small recorder logs when each completion fires and whether it finished.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <cmath>
#include <numbers>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The curve's y at time fraction x, found by plain bisection on the curve parameter.
double referenceCurve(double x1, double y1, double x2, double y2, double x)
{
    // The cubic Bézier coordinate with endpoints 0 and 1 and control values p1, p2; it gives x
    // when fed x1, x2 and y when fed y1, y2.
    auto at = [](double t, double p1, double p2) { return 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t; };
    double lo = 0, hi = 1;
    // A hundred halvings narrow [0, 1] far below double precision; bisection needs x to rise with
    // t, which holds while x1 and x2 stay within [0, 1], as in every case here.
    for (int i = 0; i < 100; ++i) {
        double mid = (lo + hi) / 2;
        (at(mid, x1, x2) < x ? lo : hi) = mid;
    }
    // Example: for the linear curve (0, 0, 1, 1) at(t) equals t, so the result is x itself.
    return at((lo + hi) / 2, y1, y2);
}

// Each completion is stored with the clock time it ran at and its finished flag, so tests can
// check both the moment and the outcome.
struct Completions {
    std::vector<std::pair<double, bool>> calls; // (seconds on the clock, finished)
    std::function<void(bool)> handler()
    {
        // Microseconds over 1e6 give seconds, e.g. 250000 becomes 0.25.
        return [this](bool finished) { calls.emplace_back(static_cast<double>(Animator::nowMicros()) / 1e6, finished); };
    }
};

}

TEST_F(UITest, ViewAnimationShowsTheWayAndEndsOnTheMicrosecond)
{
    auto box = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    window->addSubview(box);
    Completions done;
    // A 0.1 s delay plus 0.15 s of motion puts the end at 0.25 s on the clock.
    View::animateWithDuration(0.15, 0.1, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [&] {
        box->setAlpha(0);
        box->setCenter({ 150, 50 });
    }, done.handler());
    // The new values are the view's at once; the screen still shows the old ones.
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_EQ(box->presentationAlpha(), 1);
    advance(100ms); // the delay
    EXPECT_EQ(box->presentationAlpha(), 1);
    advance(75ms);
    // Linear and half-way through 150 ms: alpha 1 to 0 gives 0.5, and center x 50 to 150 gives
    // 100.
    EXPECT_NEAR(box->presentationAlpha(), 0.5, 1e-9);
    EXPECT_NEAR(box->presentationCenter().x, 100, 1e-9);
    // One microsecond short of 0.25 s the completion must not have run; the next microsecond
    // brings it.
    advance(74999us);
    EXPECT_TRUE(done.calls.empty());
    advance(1us);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(done.calls[0].first, 0.25);
    EXPECT_TRUE(done.calls[0].second);
    EXPECT_EQ(box->presentationAlpha(), 0);
    EXPECT_FALSE(Animator::shared().isAnimating());
}

TEST_F(UITest, ViewAnimationCurvesFollowTheirControlPoints)
{
    struct Case {
        ViewAnimationCurve curve;
        double x1, y1, x2, y2;
    } cases[] = {
        { ViewAnimationCurve::EaseInOut, 0.42, 0, 0.58, 1 },
        { ViewAnimationCurve::EaseIn, 0.42, 0, 1, 1 },
        { ViewAnimationCurve::EaseOut, 0, 0, 0.58, 1 },
        { ViewAnimationCurve::Linear, 0, 0, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        auto box = std::make_shared<View>(Rect { 0, 0, 10, 10 });
        window->addSubview(box);
        // No delay, one second, x from 0 to 100, so at fraction 0.2·step the expected x is 100
        // times the curve's y there.
        View::animateWithDuration(1, 0, ViewAnimationOptions::withCurve(c.curve), [&] { box->setFrame({ 100, 0, 10, 10 }); });
        for (int step = 1; step <= 4; ++step) {
            advance(200ms);
            EXPECT_NEAR(box->presentationFrame().x(), 100 * referenceCurve(c.x1, c.y1, c.x2, c.y2, step * 0.2), 1e-6);
        }
        advance(200ms);
        EXPECT_EQ(box->presentationFrame().x(), 100);
        // Taken off the window so each curve runs on a fresh box.
        box->removeFromSuperview();
    }
}

TEST_F(UITest, HideDuringPopInStartsFromWhatIsShown)
{
    // A box pops in (0.15 s from scale 1.4, alpha 0) and is told to hide half-way.
    auto box = std::make_shared<View>(Rect { 110, 234, 100, 100 });
    window->addSubview(box);
    box->setAlpha(0);
    box->setTransform(AffineTransform::scale(1.4, 1.4));
    Completions shown, hidden;
    View::animateWithDuration(0.15, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [&] {
        // Scaling by 1/1.4 brings the transform back to identity, so the linear half-way scale is
        // 1.4 − 0.2 = 1.2.
        box->setTransform(box->transform().scaled(1 / 1.4, 1 / 1.4));
        box->setAlpha(1);
    }, shown.handler());
    advance(75ms);
    double alphaShown = box->presentationAlpha();
    double scaleShown = box->presentationTransform().scaleX();
    EXPECT_NEAR(alphaShown, 0.5, 1e-9);
    EXPECT_NEAR(scaleShown, 1.2, 1e-9);
    // The model is already at scale 1 and alpha 1, so this hide targets scale 0.7 and alpha 0
    // while starting from the presented 1.2 and 0.5.
    View::animateWithDuration(0.15, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [&] {
        box->setTransform(box->transform().scaled(0.7, 0.7));
        box->setAlpha(0);
    }, hidden.handler());
    // No jump: the hide begins where the pop-in was.
    EXPECT_NEAR(box->presentationAlpha(), alphaShown, 1e-9);
    EXPECT_NEAR(box->presentationTransform().scaleX(), scaleShown, 1e-9);
    advance(75ms);
    // The pop-in's completion still comes at 0.15 s even though the hide took over its properties.
    EXPECT_EQ(shown.calls.size(), 1u); // the pop-in's own end still comes
    advance(75ms);
    ASSERT_EQ(hidden.calls.size(), 1u);
    // The hide began at 0.075 s and lasts 0.15 s, so it ends at 0.225 s.
    EXPECT_DOUBLE_EQ(hidden.calls[0].first, 0.225);
    EXPECT_NEAR(box->presentationTransform().scaleX(), 0.7, 1e-9);
    EXPECT_EQ(box->presentationAlpha(), 0);
}

TEST_F(UITest, RemovedViewAnimationEndsUnfinished)
{
    auto box = std::make_shared<View>(Rect { 0, 0, 10, 10 });
    Completions done;
    // The box is never added to the window; removal alone decides how this animation ends.
    View::animateWithDuration(1, [&] { box->setAlpha(0.3); }, done.handler());
    advance(500ms);
    // Removal snaps the presentation to the model value 0.3 and reports finished as false, but
    // only once the run loop turns.
    box->removeAllAnimations();
    EXPECT_EQ(box->presentationAlpha(), 0.3);
    runUntilIdle();
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_FALSE(done.calls[0].second);
    advance(1s);
    EXPECT_EQ(done.calls.size(), 1u);

    // With nothing to animate the completion still comes, on the next turn.
    Completions nothing;
    // The block changes nothing, yet the completion is still queued for the next turn with
    // finished true.
    View::animateWithDuration(0.3, [] {}, nothing.handler());
    EXPECT_TRUE(nothing.calls.empty());
    runUntilIdle();
    ASSERT_EQ(nothing.calls.size(), 1u);
    EXPECT_TRUE(nothing.calls[0].second);
}

TEST_F(UITest, SpinKeepsItsEndAndAReplacementStopsTheOldOneUnfinished)
{
    auto pointer = std::make_shared<View>(Rect { 0, 0, 150, 150 });
    window->addSubview(pointer);
    // 86 degrees plus 10π, that is five full turns.
    const double turns = 86 * std::numbers::pi / 180 + 10 * std::numbers::pi;
    auto spin = [&](std::vector<bool>* stops) {
        auto animation = BasicAnimation::animationWithKeyPath("transform.rotation.z");
        animation->setFromValue(0.0);
        animation->setToValue(turns);
        animation->setDuration(2);
        animation->setTimingFunction(TimingFunction::easeInEaseOut());
        // Kept after the end and filled both ways, the layer keeps showing the final angle instead
        // of the view's own transform.
        animation->setRemovedOnCompletion(false);
        animation->setFillMode(FillMode::Both);
        animation->setStopHandler([stops](bool finished) { stops->push_back(finished); });
        pointer->layer().addAnimation(animation, "revItUpAnimation");
    };
    std::vector<bool> first, second;
    spin(&first);
    advance(1s);
    // At half the time the test expects half the angle from this ease-in-ease-out timing.
    EXPECT_NEAR(pointer->layer().presentationValue("transform.rotation.z")->at(0), turns / 2, 1e-9);

    // A new spin under the same key replaces the running one and starts again from 0.
    spin(&second);
    // The replaced spin's stop handler runs on the run loop with false, not synchronously.
    EXPECT_TRUE(first.empty()); // told from the run loop, not from inside addAnimation
    runUntilIdle();
    EXPECT_EQ(first, std::vector<bool> { false });
    EXPECT_NEAR(pointer->presentationTransform().rotationAngle(), 0, 1e-9);

    // The second spin began at 1 s and lasts 2 s, so it stops at 3 s.
    advance(1999999us);
    EXPECT_TRUE(second.empty());
    advance(1us);
    EXPECT_EQ(second, std::vector<bool> { true });
    // Kept after its end: the pointer stays on the prize, five turns and 86 degrees.
    advance(5s);
    EXPECT_NEAR(pointer->layer().presentationValue("transform.rotation.z")->at(0), turns, 1e-9);
    // The layer's value keeps all five turns, while the transform's angle reduces them away,
    // leaving 86 degrees.
    EXPECT_NEAR(pointer->presentationTransform().rotationAngle(), 86 * std::numbers::pi / 180, 1e-9);
    EXPECT_TRUE(pointer->transform().isIdentity()); // the view's own transform never moved
    EXPECT_EQ(pointer->layer().animationKeys(), std::vector<std::string> { "revItUpAnimation" });
    EXPECT_FALSE(Animator::shared().isAnimating());
}

TEST_F(UITest, PopInOnACubicCurveOvershootsThenSettles)
{
    auto card = std::make_shared<View>(Rect { 20, 90, 280, 350 });
    window->addSubview(card);
    auto popIn = BasicAnimation::animationWithKeyPath("transform.scale");
    popIn->setFromValue(0.5);
    popIn->setToValue(1.0);
    popIn->setDuration(0.3);
    // y1 of 1.7 pulls the curve above 1; x1 and x2 within [0, 1] keep the bisection valid.
    popIn->setTimingFunction(TimingFunction(0.5, 1.7, 0.6, 0.85));
    bool stopped = false;
    popIn->setStopHandler([&](bool finished) { stopped = finished; });
    card->layer().addAnimation(popIn);
    EXPECT_NEAR(card->presentationTransform().scaleX(), 0.5, 1e-9);

    double highest = 0;
    for (int ms = 30; ms < 300; ms += 30) {
        advance(30ms);
        double scale = card->presentationTransform().scaleX();
        // The scale runs 0.5 to 1, so it is 0.5 plus half the curve's y at fraction ms/300.
        EXPECT_NEAR(scale, 0.5 + 0.5 * referenceCurve(0.5, 1.7, 0.6, 0.85, ms / 300.0), 1e-6) << ms << " ms";
        highest = std::max(highest, scale);
    }
    EXPECT_GT(highest, 1.0);
    // At 300 ms the animation ends; without setRemovedOnCompletion(false) it is removed.
    advance(30ms);
    EXPECT_TRUE(stopped);
    // Removed at its end: the card shows its own transform again.
    EXPECT_TRUE(card->layer().animationKeys().empty());
    EXPECT_EQ(card->presentationTransform(), AffineTransform::identity());
}

TEST_F(UITest, RepeatedLayerAnimationRunsEachCycle)
{
    auto dot = std::make_shared<View>(Rect { 0, 0, 10, 10 });
    window->addSubview(dot);
    auto blink = BasicAnimation::animationWithKeyPath("opacity");
    blink->setFromValue(1.0);
    blink->setToValue(0.0);
    blink->setDuration(1);
    blink->setTimingFunction(TimingFunction::linear());
    // Two one-second cycles; each restarts at 1 rather than reversing, so 0.5 s and 1.5 s both
    // show 0.5.
    blink->setRepeatCount(2);
    int stops = 0;
    blink->setStopHandler([&](bool) { ++stops; });
    dot->layer().addAnimation(blink, "blink");
    advance(500ms);
    EXPECT_NEAR(dot->presentationAlpha(), 0.5, 1e-9);
    advance(1s);
    EXPECT_NEAR(dot->presentationAlpha(), 0.5, 1e-9); // half-way through the second cycle
    EXPECT_EQ(stops, 0);
    advance(500ms);
    // The stop handler runs once, after both cycles, not once per cycle.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(dot->presentationAlpha(), 1); // removed: back to the view's alpha
}
