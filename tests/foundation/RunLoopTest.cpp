/*
 * Checks RunLoop::main() on its manual clock: posted tasks wait for runUntilIdle and run in order,
 * timers fire at exact instants as advance moves time, background work lands on the main thread,
 * and outside work opened by beginExternalWork keeps runUntilIdle waiting until it ends, quit is
 * called or pending work is discarded.
 */
#include "platform/foundation/RunLoop.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

TEST(RunLoop, PostedTasksNeverRunAtOnceAndKeepTheirOrder)
{
    testing_support::TempHome home;
    std::vector<int> order;
    RunLoop::main().post([&] { order.push_back(1); });
    RunLoop::main().post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

TEST(RunLoop, ManualClockFiresEachTimerAtItsInstant)
{
    testing_support::TempHome home;
    auto& loop = RunLoop::main();
    std::vector<std::pair<int, long long>> fired;
    auto stamp = [&](int which) { fired.emplace_back(which, std::chrono::duration_cast<std::chrono::milliseconds>(loop.now()).count()); };
    loop.postDelayed(1150ms, [&] { stamp(1); });
    // Timer 2 fires at 500 ms and posts timer 3 for 100 ms later, so timer 3 fires at 600 ms.
    loop.postDelayed(500ms, [&] { stamp(2); loop.postDelayed(100ms, [&] { stamp(3); }); });
    auto repeating = loop.scheduleRepeating(1s, [&] { stamp(4); });
    // Reaching 1149 ms fires timers 2 (500), 3 (600) and the repeating 4 (1000), but not timer 1,
    // due at 1150.
    loop.advance(1149ms);
    EXPECT_EQ(fired, (std::vector<std::pair<int, long long>> { { 2, 500 }, { 3, 600 }, { 4, 1000 } }));
    loop.advance(1ms);
    EXPECT_EQ(fired.back(), (std::pair<int, long long> { 1, 1150 }));
    // Time moves from 1150 to 2150 ms; only the repeating timer is due in that span, at 2000.
    loop.advance(1s);
    EXPECT_EQ(fired.back(), (std::pair<int, long long> { 4, 2000 }));
    loop.cancel(repeating);
    loop.advance(5s);
    // Five firings in all (2, 3, 4, 1, 4); after the cancel, 5 s more adds none.
    EXPECT_EQ(fired.size(), 5u);
}

TEST(RunLoop, WorkOnOtherThreadsIsAwaitedAndLandsOnTheMainThread)
{
    testing_support::TempHome home;
    auto mainThread = std::this_thread::get_id();
    int results = 0;
    for (int i = 0; i < 8; ++i)
        BackgroundQueue::dispatch([&] {
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            dispatchMain([&] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                ++results;
            });
        });
    // Expecting 8 right after this call means runUntilIdle waits for the background tasks to post
    // back, not only for what was queued when it was called.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, 8);
}

TEST(RunLoop, WallClockFollowsTheManualClock)
{
    testing_support::TempHome home;
    auto start = RunLoop::main().wallNow();
    RunLoop::main().advance(59s);
    EXPECT_EQ(RunLoop::main().wallNow() - start, std::chrono::seconds(59));
}

TEST(RunLoop, QuitEndsTheWaitForOutsideWorkFromAnyThread)
{
    testing_support::TempHome home;
    auto& loop = RunLoop::main();
    loop.beginExternalWork(); // a reply that never comes
    // quit comes from another thread and ends the wait even though the outside work never ends.
    std::thread stopper([&] { loop.quit(); });
    loop.runUntilIdle();
    stopper.join();
    EXPECT_TRUE(loop.isQuitting());
    // Until the loop is reset, nothing waits or runs.
    int ran = 0;
    loop.post([&] { ++ran; });
    loop.advance(1s);
    EXPECT_EQ(ran, 0);
    loop.endExternalWork();
    loop.reset();
    EXPECT_FALSE(loop.isQuitting());
}

TEST(RunLoop, OutsideWorkThatHandsBackAndEndsInOneStepIsWaitedForAndItsResultRun)
{
    testing_support::TempHome home;
    auto& loop = RunLoop::main();
    int ran = 0;
    loop.beginExternalWork();
    // The work count drops in the same step that posts the task, so the task must still run.
    std::thread worker([&] { loop.postAndEndExternalWork([&] { ++ran; }); });
    loop.runUntilIdle();
    worker.join();
    EXPECT_EQ(ran, 1);
    // The work no longer counts: nothing is left to wait for.
    EXPECT_EQ(loop.runUntilIdle(), 0);
}

TEST(RunLoop, DiscardingAtTheEndOfARunDropsWhatOutsideWorkHandsBack)
{
    testing_support::TempHome home;
    auto& loop = RunLoop::main();
    int ran = 0;
    loop.post([&] { ++ran; });
    loop.postDelayed(1s, [&] { ++ran; });
    loop.beginExternalWork();
    std::thread worker([&] {
        loop.post([&] { ++ran; });
        loop.endExternalWork();
    });
    EXPECT_TRUE(loop.discardPending());
    worker.join();
    // Two seconds would reach the 1 s timer, so ran staying 0 shows the queued task, the timer and
    // the worker's post were all dropped.
    loop.advance(2s);
    EXPECT_EQ(ran, 0);
}
