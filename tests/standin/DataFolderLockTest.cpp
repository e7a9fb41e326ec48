#include "tests/standin/ScratchFolder.h"
#include "tests/standin/StandinRuns.h"
#include "tests/support/ChildProcess.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

std::string heldBy(const std::filesystem::path& dataDir, int pid)
{
    return "the data folder " + dataDir.string() + " is in use by process " + std::to_string(pid)
        + "; stop that stand-in or give this one another data folder";
}

std::vector<std::string> standinOn(const std::filesystem::path& dataDir)
{
    return { standin_runs::standinBinary(), "--port", "0", "--data-dir", dataDir.string() };
}

}

// Two stand-ins on one data folder used to run side by side on one database. The second
// is refused now, before it reads the folder, naming the folder and the first one's process.
TEST(StandinDataFolder, ASecondStandinOnAHeldFolderIsRefused)
{
    ScratchFolder scratch;
    std::filesystem::path dataDir = scratch.path() / "data";
    standin::StandinServer first(standin_runs::optionsIn(dataDir));
    ASSERT_TRUE(first.start()) << first.startProblem();

    // One in the same process holds the folder too: the lock is the open file's.
    standin::StandinServer second(standin_runs::optionsIn(dataDir));
    EXPECT_FALSE(second.start());
    EXPECT_EQ(second.startProblem(), heldBy(dataDir, ::getpid()));

    testing_support::ChildProcess command(standinOn(dataDir));
    ASSERT_TRUE(command.started());
    EXPECT_EQ(command.waitForExit(), 1);
    EXPECT_EQ(command.errors(), "tallowick-standin: " + heldBy(dataDir, ::getpid()) + "\n");
    EXPECT_EQ(command.output(), "") << "it served";

    // The first one serves on, and its folder is free once it has stopped.
    EXPECT_EQ(standin_runs::sampleDataSeen(first.port(), "13700000003", 1).items, standin_runs::sampleDataOnFile().items);
    first.stop();
    EXPECT_TRUE(second.start()) << second.startProblem();
}

// The kernel lets a killed stand-in's hold go: the next one starts on its folder.
TEST(StandinDataFolder, AKilledStandinsHoldEndsWithIt)
{
    ScratchFolder scratch;
    std::filesystem::path dataDir = scratch.path() / "data";
    testing_support::ChildProcess first(standinOn(dataDir));
    ASSERT_TRUE(first.waitForOutput("[standin] serving"));

    testing_support::ChildProcess second(standinOn(dataDir));
    EXPECT_EQ(second.waitForExit(), 1);
    EXPECT_EQ(second.errors(), "tallowick-standin: " + heldBy(dataDir, first.pid()) + "\n");

    first.signal(SIGKILL);
    EXPECT_EQ(first.waitForExit(), 128 + SIGKILL);
    testing_support::ChildProcess third(standinOn(dataDir));
    EXPECT_TRUE(third.waitForOutput("[standin] serving")) << third.errors();
    third.signal(SIGTERM);
    EXPECT_EQ(third.waitForExit(), 0);
}
