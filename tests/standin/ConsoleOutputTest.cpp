#include "tests/standin/ScratchFolder.h"
#include "tests/standin/StandinRuns.h"
#include "tests/support/StandinClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The stand-in command with its standard output on a pipe that the test reads only when
// it chooses to, as a terminal pager or a log reader that has stopped would.
class UnreadStandin {
public:
    explicit UnreadStandin(const std::filesystem::path& dataDir)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        // The smallest pipe the kernel makes, a page: it is full after some 160 lines.
        ::fcntl(out[0], F_SETPIPE_SZ, 4096);
        m_output = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string binary = standin_runs::standinBinary();
        std::string folder = dataDir.string();
        std::vector<char*> arguments { binary.data(), const_cast<char*>("--port"), const_cast<char*>("0"), const_cast<char*>("--data-dir"),
            folder.data(), nullptr };
        if (posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
    }
    ~UnreadStandin()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    // The next whole line of its output, waiting at most a minute for it.
    std::optional<std::string> nextLine()
    {
        auto deadline = Clock::now() + std::chrono::minutes(1);
        for (;;) {
            if (auto end = m_read.find('\n'); end != std::string::npos) {
                std::string line = m_read.substr(0, end);
                m_read.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd readable { m_output, POLLIN, 0 };
            if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) != 1)
                return std::nullopt;
            char buffer[4096];
            ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got <= 0)
                return std::nullopt;
            m_read.append(buffer, static_cast<size_t>(got));
        }
    }

    // The lines the pipe holds now, read without waiting for more.
    std::vector<std::string> linesHeld()
    {
        std::vector<std::string> lines;
        for (;;) {
            pollfd readable { m_output, POLLIN, 0 };
            if (::poll(&readable, 1, 0) != 1)
                break;
            char buffer[4096];
            ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_read.append(buffer, static_cast<size_t>(got));
        }
        for (auto end = m_read.find('\n'); end != std::string::npos; end = m_read.find('\n')) {
            lines.push_back(m_read.substr(0, end));
            m_read.erase(0, end + 1);
        }
        return lines;
    }

    // Its exit status after SIGTERM; -1 when it has not ended within a minute.
    int stop()
    {
        int ending = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
        ::kill(m_pid, SIGTERM);
        pollfd ended { ending, POLLIN, 0 };
        int status = 0;
        bool done = ending >= 0 && ::poll(&ended, 1, 60'000) == 1 && ::waitpid(m_pid, &status, 0) == m_pid;
        if (ending >= 0)
            ::close(ending);
        if (!done)
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid { -1 };
    int m_output { -1 };
    std::string m_read;
};

}

// The stand-in used to write its log to standard output under a lock and wait for the
// reader: with a pipe nobody read, every request stalled once the pipe was full. Lines
// the output cannot take are dropped now and counted, and the count is said once, when
// the output takes lines again.
TEST(StandinConsoleOutput, ALogNobodyReadsNeverHoldsUpARequest)
{
    ScratchFolder scratch;
    UnreadStandin standin(scratch.path() / "data");
    ASSERT_TRUE(standin.started());
    std::optional<std::string> serving = standin.nextLine();
    ASSERT_TRUE(serving);
    auto portAt = serving->find("http://127.0.0.1:");
    ASSERT_NE(portAt, std::string::npos) << *serving;
    int port = std::stoi(serving->substr(portAt + 17));

    // Each logs a line: several times what the pipe holds.
    constexpr int requests = 600;
    const std::string logged = "[standin] login -> 11001";
    testing_support::StandinClient client(port);
    auto logIn = [&] { return client.post("login", { { "account", "13700000004" }, { "password", "secret12" } }, client.device(1)).result(); };
    for (int i = 0; i < requests; ++i)
        ASSERT_EQ(logIn(), 11001) << "request " << i << " was not answered";

    std::vector<std::string> held = standin.linesHeld();
    size_t written = 0;
    for (const std::string& line : held)
        written += line == logged;
    EXPECT_EQ(written, held.size()) << "only the requests' lines";
    ASSERT_LT(written, static_cast<size_t>(requests)) << "the pipe never filled";

    // The output takes lines again: the count comes first, once.
    ASSERT_EQ(logIn(), 11001);
    std::optional<std::string> said = standin.nextLine();
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, "[standin] " + std::to_string(requests - written) + " lines of this log dropped: standard output did not take them");
    EXPECT_EQ(standin.nextLine(), logged);
    ASSERT_EQ(logIn(), 11001);
    EXPECT_EQ(standin.nextLine(), logged) << "the count is said once";

    EXPECT_EQ(standin.stop(), 0);
    EXPECT_EQ(standin.nextLine(), "[standin] stopping");
}
