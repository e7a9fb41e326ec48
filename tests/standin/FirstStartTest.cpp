#include "tests/standin/ScratchFolder.h"
#include "tests/standin/StandinRuns.h"
#include "tests/support/StandinClient.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

// A first start killed while it fills the store used to leave a store with no items and
// no messages that no later start filled. Each start here is a process of its own, killed
// with SIGKILL where the filling has written some rows of the sample data: nothing of it
// may stay, and the next start fills it whole.
TEST(StandinFirstStart, AStartKilledWhileItFillsTheStoreLeavesTheNextToFillIt)
{
    const standin_runs::SampleData onFile = standin_runs::sampleDataOnFile();
    ASSERT_GT(onFile.items, 0u);
    ASSERT_GT(onFile.messages, 0u);
    const struct {
        const char* name;
        size_t rows;
    } cases[] = {
        { "after the first item", 1 },
        { "after the items, before the messages", onFile.items },
        { "after the last message, before the commit", onFile.items + onFile.messages },
    };
    int device = 1;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScratchFolder scratch;
        ASSERT_FALSE(scratch.path().empty());
        fs::path dataDir = scratch.path() / "data";

        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        // The test has no thread of its own yet: the child may run the server's code.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Never outlives a test that failed to kill it.
            ::alarm(120);
            standin::ServerOptions options = standin_runs::optionsIn(dataDir);
            options.seedingStep = [&](size_t rows) {
                if (rows != test.rows)
                    return;
                char byte = 'x';
                if (::write(ready[1], &byte, 1) == 1) {
                    for (;;)
                        ::pause();
                }
            };
            standin::StandinServer server(options);
            server.start();
            ::_exit(3);
        }
        ::close(ready[1]);
        pollfd reached { ready[0], POLLIN, 0 };
        char byte = 0;
        bool atPoint = ::poll(&reached, 1, 60'000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(atPoint) << "the first start did not reach the point within 60 s";
        ASSERT_TRUE(WIFSIGNALED(status));

        // The killed start held the data folder: the kernel let its lock go.
        standin::StandinServer next(standin_runs::optionsIn(dataDir));
        ASSERT_TRUE(next.start()) << next.startProblem();
        standin_runs::SampleData seen = standin_runs::sampleDataSeen(next.port(), "13700000001", device++);
        EXPECT_EQ(seen.items, onFile.items);
        EXPECT_EQ(seen.messages, onFile.messages);
    }
}

// A store with the sample data is never filled twice, and one without it is filled,
// whatever the file looks like: an empty file (as a start killed at its creation leaves
// it), and the two stores an earlier version left, with no mark of their filling: a
// whole one holding an account, and one whose filling was cut short.
TEST(StandinFirstStart, TheStoresContentDecidesWhetherItIsFilled)
{
    const standin_runs::SampleData onFile = standin_runs::sampleDataOnFile();
    const struct {
        const char* name;
        // Run on a store that was filled and holds the account 13700000009.
        const char* alteration;
        bool accountKept;
    } cases[] = {
        { "an empty file", nullptr, false },
        { "an earlier version's store with an account", "PRAGMA user_version = 0", true },
        { "an earlier version's store whose filling was cut short",
            "DELETE FROM sessions; DELETE FROM lijin_records; DELETE FROM accounts; DELETE FROM items; DELETE FROM messages;"
            " PRAGMA user_version = 0",
            false },
    };
    int device = 1;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScratchFolder scratch;
        fs::path dataDir = scratch.path() / "data";
        if (test.alteration) {
            standin::StandinServer first(standin_runs::optionsIn(dataDir));
            ASSERT_TRUE(first.start()) << first.startProblem();
            standin_runs::sampleDataSeen(first.port(), "13700000009", device++);
            first.stop();
        } else {
            fs::create_directories(dataDir);
            std::ofstream(dataDir / "standin.sqlite3").close();
        }
        if (test.alteration)
            standin_runs::alterStore(dataDir, test.alteration);

        standin::StandinServer server(standin_runs::optionsIn(dataDir));
        ASSERT_TRUE(server.start()) << server.startProblem();
        testing_support::StandinClient client(server.port());
        int login = client.post("login", { { "account", "13700000009" }, { "password", "secret12" } }, testing_support::StandinClient::device(device - 1)).result();
        EXPECT_EQ(login, test.accountKept ? 10000 : 11001);
        standin_runs::SampleData seen = standin_runs::sampleDataSeen(server.port(), "13700000001", device++);
        EXPECT_EQ(seen.items, onFile.items);
        EXPECT_EQ(seen.messages, onFile.messages);
    }
}
