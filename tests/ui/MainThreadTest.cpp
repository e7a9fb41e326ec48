#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace platform;

namespace {

template<typename Call>
void offTheMainThread(Call call)
{
    std::thread(call).join();
}

}

// A reply that reaches views, the run loop or a timer on the thread it came in on stops
// a debug build with the entry point's name; handing it to the main loop is the way.
TEST(MainThreadDeathTest, EntryPointsStopTheProcessOffTheMainThread)
{
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check the thread";
#else
    auto parent = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    auto child = std::make_shared<View>(Rect { 0, 0, 10, 10 });
    parent->addSubview(child);
    EXPECT_DEATH(offTheMainThread([&] { parent->addSubview(std::make_shared<View>()); }), "View::insertSubview called off the main thread");
    EXPECT_DEATH(offTheMainThread([&] { child->removeFromSuperview(); }), "View::removeFromSuperview called off the main thread");
    EXPECT_DEATH(offTheMainThread([&] { child->setNeedsDisplay(); }), "View::setNeedsDisplay called off the main thread");
    EXPECT_DEATH(offTheMainThread([&] { RunLoop::main().runUntilIdle(); }), "RunLoop::runUntilIdle called off the main thread");
    EXPECT_DEATH(offTheMainThread([&] { Timer timer; timer.start(Duration(1), [] { }); }), "Timer::start called off the main thread");

    // Posting from any thread is how work comes back to the main loop.
    bool ran = false;
    offTheMainThread([&] { RunLoop::main().post([&] { ran = true; }); });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(ran);
#endif
}
