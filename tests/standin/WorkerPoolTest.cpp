#include "tools/standin-server/standin/WorkerPool.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

// A task that comes in a shutdown is handed back with the reason, never queued for a
// worker that has gone: it holds a connection to close.
TEST(WorkerPool, ATaskInAShutdownIsRefusedNotLost)
{
    std::vector<std::string> refusals;
    standin::WorkerPool pool(4, [&](const standin::WorkerPool::Task&, const std::string& reason) { refusals.push_back(reason); });
    // A worker that has counted itself free for the next task, and is then shut down.
    std::promise<void> free;
    pool.enqueue([&] {
        standin::WorkerPool::countCallingWorkerFree();
        free.set_value();
    });
    free.get_future().wait();
    pool.shutdown();

    bool ran = false;
    pool.enqueue([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(refusals, std::vector<std::string> { "the server is stopping" });
}
