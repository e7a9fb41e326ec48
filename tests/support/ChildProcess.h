#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A program run as a child of the test (found on PATH unless the path has a slash), its
// standard output and error read as they come by a thread of this object, so that a
// chatty child never blocks on a full pipe while the test waits for something else.
// Waits are for conditions, each with a generous limit. The child starts with SIGINT and
// SIGTERM at their defaults, whatever the test's shell left; one still running when the
// object goes is killed.
class ChildProcess {
public:
    static constexpr std::chrono::milliseconds patience { 60'000 };

    // `environment` entries ("NAME=value") are added to the test's own, replacing those
    // of the same name; an entry of a name alone ("NAME") takes it out. `descriptor`, when given, is passed on to the child as that
    // same number (Xvfb's -displayfd).
    explicit ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment = {}, int descriptor = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    int pid() const { return m_pid; }

    // True once standard output holds the text (from its start).
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit = patience);
    // The rest of each whole line of standard output that begins with `prefix`, once
    // `count` of them have come (fewer when the limit passed first).
    std::vector<std::string> waitForLinesStarting(const std::string& prefix, std::size_t count, std::chrono::milliseconds limit = patience);
    void signal(int);
    // Stops the child (SIGSTOP) and returns once every one of its threads is stopped, as
    // /proc shows them: a signal is only on its way when kill returns, and a child still
    // running then may yet be half way through writing its files. Fails, saying which
    // threads were still running, past `limit` or when the child ends instead.
    ::testing::AssertionResult stop(std::chrono::milliseconds limit = patience);
    // The exit status, or 128 + the signal that ended it; nothing when it did not end
    // within the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = patience);

    std::string output() const;
    std::string errors() const;

    // Runs a program to its end: its status and standard output, with the error output
    // after a line "--- errors ---" when there is any. Status -1 when it did not end.
    struct Finished {
        int status { -1 };
        std::string output;
    };
    static Finished run(std::vector<std::string> arguments, std::vector<std::string> environment = {}, std::chrono::milliseconds limit = patience);

private:
    void readPipes(int out, int err);
    bool reap(bool block);

    int m_pid { -1 };
    int m_pidfd { -1 };
    std::optional<int> m_status;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_output;
    std::string m_errors;
    bool m_pipesClosed { false };
    std::thread m_reader;
};

}
