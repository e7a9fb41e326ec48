#include "platform/foundation/Timer.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(RunLoop::main().now()).count();
}

// What holds a timer: a screen or a view in the app.
struct Owner {
    Timer timer;
    std::vector<long long> fired;
};

}

TEST(Timer, OneCallAtATimeUntilStopped)
{
    testing_support::TempHome home;
    Owner owner;
    owner.timer.start(500ms, [&] { owner.fired.push_back(nowMs()); });
    EXPECT_TRUE(owner.timer.isActive());
    RunLoop::main().advance(300ms);
    // Starting again replaces the pending call.
    owner.timer.start(500ms, [&] { owner.fired.push_back(nowMs()); });
    RunLoop::main().advance(1s);
    EXPECT_EQ(owner.fired, (std::vector<long long> { 800 }));
    EXPECT_FALSE(owner.timer.isActive());

    owner.timer.startRepeating(1s, [&] { owner.fired.push_back(nowMs()); });
    RunLoop::main().advance(2s);
    owner.timer.stop();
    EXPECT_FALSE(owner.timer.isActive());
    RunLoop::main().advance(5s);
    EXPECT_EQ(owner.fired, (std::vector<long long> { 800, 2300, 3300 }));
}

TEST(Timer, StopsWhenItsOwnerGoes)
{
    testing_support::TempHome home;
    int calls = 0;
    auto once = std::make_unique<Owner>();
    auto repeating = std::make_unique<Owner>();
    // The tasks use their owners freely: they never run once the owner has gone.
    once->timer.start(1s, [&calls, owner = once.get()] { owner->fired.push_back(++calls); });
    repeating->timer.startRepeating(1s, [&calls, owner = repeating.get()] { owner->fired.push_back(++calls); });
    RunLoop::main().advance(500ms);
    once.reset();
    repeating.reset();
    RunLoop::main().advance(5s);
    EXPECT_EQ(calls, 0);

    // A call may let its own owner go.
    auto leaving = std::make_unique<Owner>();
    leaving->timer.start(1s, [&] { ++calls; leaving.reset(); });
    RunLoop::main().advance(1s);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(leaving, nullptr);
}

TEST(Timer, ATaskMayKeepItsOwnerAlive)
{
    testing_support::TempHome home;
    // As the SMS countdown does: the timer's task holds the owner until something stops
    // the timer, and dropping the task lets the owner, and its timer, go.
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> weak = owner;
    owner->timer.startRepeating(1s, [owner] { owner->fired.push_back(nowMs()); });
    owner.reset();
    RunLoop::main().advance(2s);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->fired, (std::vector<long long> { 1000, 2000 }));
    RunLoop::main().reset();
    EXPECT_TRUE(weak.expired());
}
