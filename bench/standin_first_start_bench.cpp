// The stand-in command's first start killed part way, then started again, as a user who
// stops it at once and starts it anew would: each try starts it on a fresh data folder,
// kills it (SIGKILL) a set time into its start, spread evenly over 15 to 45 ms, starts it
// again on that folder, stops it, and counts the sample data the store then holds (payout
// items, and messages to everybody). Prints how many tries left the store whole, how many
// left it without the sample data, and how many the second start refused. Where the
// filling falls depends on the machine: --window moves the span of kill times.
//
// Usage: standin_first_start_bench [--binary PATH] [--tries N] [--window FROM_MS TO_MS]
//        (default 150 tries, 15 to 45 ms)

#include "bench/BenchHome.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The command on `dataDir` with its standard output on `output` (the null device when
// -1); its process id, or -1.
pid_t spawnStandin(const std::string& binary, const std::string& dataDir, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments { const_cast<char*>(binary.c_str()), const_cast<char*>("--port"), const_cast<char*>("0"),
        const_cast<char*>("--data-dir"), const_cast<char*>(dataDir.c_str()), const_cast<char*>("--quiet"), nullptr };
    pid_t pid = -1;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Starts the command on the folder and stops it once it serves: true when it served
// within 30 s, false when it ended without serving or did not serve in time.
bool startAndStop(const std::string& binary, const std::string& dataDir)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    pid_t pid = spawnStandin(binary, dataDir, out[1]);
    ::close(out[1]);
    std::string said;
    bool serving = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid > 0 && !serving && std::chrono::steady_clock::now() < deadline) {
        pollfd readable { out[0], POLLIN, 0 };
        if (::poll(&readable, 1, 1000) != 1)
            continue;
        char buffer[512];
        ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, static_cast<size_t>(got));
        serving = said.find("[standin] serving") != std::string::npos;
    }
    ::close(out[0]);
    if (pid > 0) {
        ::kill(pid, serving ? SIGTERM : SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return serving;
}

// The number of rows the query counts in the folder's store; -1 when it cannot be read.
long long countIn(const std::string& dataDir, const char* query)
{
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2((dataDir + "/standin.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

}

int main(int argc, char** argv)
{
    std::string binary = TALLOWICK_STANDIN_BINARY;
    int tries = 150;
    int fromMs = 15;
    int toMs = 45;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--binary" && i + 1 < argc) {
            binary = argv[++i];
        } else if (argument == "--tries" && i + 1 < argc) {
            tries = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--window" && i + 2 < argc) {
            fromMs = std::max(0, std::atoi(argv[++i]));
            toMs = std::max(fromMs, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: standin_first_start_bench [--binary PATH] [--tries N] [--window FROM_MS TO_MS]\n");
            return 2;
        }
    }
    BenchHome home("standin-first-start-bench");
    if (home.root().empty())
        return 1;

    // What a start left alone puts in the store.
    std::string fresh = home.root() + "/fresh";
    if (!startAndStop(binary, fresh))
        return 1;
    long long itemsWhole = countIn(fresh, "SELECT COUNT(*) FROM items");
    long long messagesWhole = countIn(fresh, "SELECT COUNT(*) FROM messages WHERE phone IS NULL");

    int whole = 0;
    int withoutSample = 0;
    int refused = 0;
    int other = 0;
    for (int i = 0; i < tries; ++i) {
        std::string dataDir = home.root() + "/data" + std::to_string(i);
        long long spanUs = 1000LL * (toMs - fromMs);
        auto delay = std::chrono::microseconds(1000LL * fromMs + (tries > 1 ? spanUs * i / (tries - 1) : 0));
        pid_t first = spawnStandin(binary, dataDir, -1);
        if (first < 0)
            return 1;
        std::this_thread::sleep_for(delay);
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);

        if (!startAndStop(binary, dataDir)) {
            ++refused;
            continue;
        }
        long long items = countIn(dataDir, "SELECT COUNT(*) FROM items");
        long long messages = countIn(dataDir, "SELECT COUNT(*) FROM messages WHERE phone IS NULL");
        if (items == itemsWhole && messages == messagesWhole)
            ++whole;
        else if (items == 0 && messages == 0)
            ++withoutSample;
        else
            ++other;
    }
    std::printf("first start killed %d-%d ms in, then started again: %d tries (%s)\n", fromMs, toMs, tries, binary.c_str());
    std::printf("  store whole (%lld items, %lld messages): %d\n", itemsWhole, messagesWhole, whole);
    std::printf("  store without the sample data (0 items, 0 messages): %d\n", withoutSample);
    std::printf("  second start refused or not serving within 30 s: %d\n", refused);
    std::printf("  anything else: %d\n", other);
    return 0;
}
