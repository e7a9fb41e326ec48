/*
 * Runs a command as a child process for tests. Its stdout and stderr go to pipes, and a reader
 * thread drains them into strings under a mutex, waking waiters through a condition variable. The
 * constructor merges the environment, resets signal handling, spawns the child and opens a process
 * descriptor. waitForExit, stop and the destructor use that descriptor and waitpid to learn when
 * the child ends. Once reap has stored a status the child counts as gone, and signal and stop then
 * do nothing. waitForExit joins the reader, so output is complete after it returns.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

// Keys each entry by the text before '='; a later entry replaces an earlier one of the same name,
// and an extra entry without '=' removes that name. For example, extra {"HOME=/x", "LANG"} sets
// HOME and drops LANG. The result comes out sorted by name, from the map.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    std::map<std::string, std::string> byName;
    auto add = [&](const std::string& entry) {
        auto equals = entry.find('=');
        byName[entry.substr(0, equals)] = entry;
    };
    for (char** entry = environ; *entry; ++entry)
        add(*entry);
    for (const auto& entry : extra) {
        if (entry.find('=') == std::string::npos)
            byName.erase(entry);
        else
            add(entry);
    }
    std::vector<std::string> merged;
    for (auto& [name, entry] : byName)
        merged.push_back(entry);
    return merged;
}

// The threads of the process that /proc does not show stopped (state T), each as its id
// and state ("4242 R"), empty when all are; nothing when the process has ended (its
// main thread a zombie, or gone).
std::optional<std::string> threadsNotStopped(int pid)
{
    const std::string process = std::to_string(pid);
    const std::string tasks = "/proc/" + process + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return std::nullopt;
    // Starts as an empty string, so a process whose every thread is stopped gives an empty value,
    // not a missing one.
    std::optional<std::string> running = std::string();
    while (const dirent* entry = readdir(folder)) {
        const std::string thread = entry->d_name;
        // Skips '.', '..' and any entry that is not a thread id.
        if (thread.empty() || thread[0] < '0' || thread[0] > '9')
            continue;
        std::ifstream stat(tasks + "/" + thread + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue; // a thread that has just ended
        // "TID (NAME) STATE ...": the name may hold anything, ')' too.
        auto nameEnd = line.rfind(')');
        // Searching from the end finds the real closing ')', and the state sits two characters
        // after it, past the space. For example, "4242 (a) b) T 1" gives 'T'.
        char state = nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '?';
        // Only the main thread in state Z or X means the process has ended; any other thread in
        // those states is just listed as not stopped.
        if (thread == process && (state == 'Z' || state == 'X')) {
            running.reset();
            break;
        }
        if (state != 'T')
            *running += (running->empty() ? "" : ", ") + thread + " " + state;
    }
    closedir(folder);
    return running;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    // The pointers borrow the strings' buffers, so those strings must outlive the list; the final
    // null ends the argv or envp array.
    std::vector<char*> list;
    for (auto& s : strings)
        list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

}

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment, int descriptor)
{
    int out[2], err[2];
    // The pipes are close-on-exec so the child inherits none of their ends; adddup2 gives it fresh
    // copies of the write ends, without the flag, on 1 and 2.
    if (arguments.empty() || pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // dup2 onto the same number would keep close-on-exec; a copy elsewhere first
    // clears it.
    int passed = -1;
    if (descriptor >= 0) {
        // The copy is itself close-on-exec, so after the dup2 the child keeps only `descriptor`;
        // 100 is the lowest number the copy may take.
        passed = fcntl(descriptor, F_DUPFD_CLOEXEC, 100);
        posix_spawn_file_actions_adddup2(&actions, passed, descriptor);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with SIGINT, SIGTERM and SIGPIPE at their default actions and nothing
    // blocked, whatever this process ignores or masks.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    auto environmentStrings = mergedEnvironment(environment);
    auto argv = pointers(arguments);
    auto envp = pointers(environmentStrings);
    pid_t pid = -1;
    // A name without '/' is looked up on PATH, while a path is run as given.
    int failed = arguments[0].find('/') == std::string::npos
        ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data())
        : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (passed >= 0)
        close(passed);
    // The parent closes its write ends so the reader sees end-of-file once the child's copies
    // close.
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(out[0]);
        close(err[0]);
        return;
    }
    m_pid = pid;
    // The result is -1 on kernels without pidfd_open; waitForExit then blocks without a limit, and
    // stop sleeps instead of waiting on it.
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // From here the reader thread owns both read ends and closes each one at end-of-file.
    m_reader = std::thread([this, out = out[0], err = err[0]] { readPipes(out, err); });
}

ChildProcess::~ChildProcess()
{
    // A child still running at destruction is killed and reaped, so no zombie is left before the
    // reader is joined.
    if (started() && !m_status) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
    if (m_reader.joinable())
        m_reader.join();
    if (m_pidfd >= 0)
        close(m_pidfd);
}

void ChildProcess::readPipes(int out, int err)
{
    pollfd fds[2] = { { out, POLLIN, 0 }, { err, POLLIN, 0 } };
    int open = 2;
    while (open > 0) {
        // There is no timeout; the loop ends only when both pipes have closed, or when poll fails
        // with anything other than EINTR.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hangup or an error still leads to a read, which returns 0 or less and closes that
            // side.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            // Each chunk is appended under the mutex and wakes every waiter so that its predicate
            // sees the new text.
            std::lock_guard lock(m_mutex);
            (i == 0 ? m_output : m_errors).append(buffer, static_cast<std::size_t>(got));
            m_changed.notify_all();
        }
    }
    std::lock_guard lock(m_mutex);
    // Tells the waiters that no more output will come, so their waits end now instead of running
    // out the limit.
    m_pipesClosed = true;
    m_changed.notify_all();
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // Gives true only if the text arrived; a closed pipe ends the wait but leaves the answer
    // false.
    return m_changed.wait_for(lock, limit, [&] { return m_output.find(text) != std::string::npos || m_pipesClosed; })
        && m_output.find(text) != std::string::npos;
}

std::vector<std::string> ChildProcess::waitForLinesStarting(const std::string& prefix, std::size_t count, std::chrono::milliseconds limit)
{
    std::vector<std::string> found;
    // Matches whole lines only, so text after the last newline waits for its newline. Each found
    // entry is the rest of its line after the prefix: prefix "port " and output "port 8080\n" give
    // "8080".
    auto look = [&] {
        found.clear();
        for (std::size_t start = 0, end; (end = m_output.find('\n', start)) != std::string::npos; start = end + 1)
            if (m_output.compare(start, prefix.size(), prefix) == 0)
                found.push_back(m_output.substr(start + prefix.size(), end - start - prefix.size()));
        return found.size() >= count;
    };
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, limit, [&] { return look() || m_pipesClosed; });
    // Runs once more after the wait, so a timeout still returns the lines found so far, even if
    // there are fewer than count.
    look();
    return found;
}

void ChildProcess::signal(int number)
{
    // No signal is sent once a status is known, because the child has then been reaped.
    if (started() && !m_status)
        kill(m_pid, number);
}

::testing::AssertionResult ChildProcess::stop(std::chrono::milliseconds limit)
{
    if (!started() || m_status)
        return ::testing::AssertionFailure() << "no process to stop";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // SIGSTOP takes effect asynchronously, so /proc is read again and again until every thread
    // shows state T or the deadline passes.
    kill(m_pid, SIGSTOP);
    for (;;) {
        auto running = threadsNotStopped(m_pid);
        if (!running)
            return ::testing::AssertionFailure() << "process " << m_pid << " ended instead of stopping (SIGSTOP)";
        if (running->empty())
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure() << "process " << m_pid << " did not stop (SIGSTOP) within " << limit.count()
                                                 << " ms; threads still not stopped (id and state in /proc): " << *running;
        // Looks again as soon as the process ends, else after a millisecond.
        pollfd ended { m_pidfd, POLLIN, 0 };
        // With no process descriptor, poll gets zero descriptors and only sleeps for the
        // millisecond.
        poll(&ended, m_pidfd >= 0 ? 1 : 0, 1);
    }
}

bool ChildProcess::reap(bool block)
{
    int status = 0;
    pid_t got;
    do {
        got = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != m_pid)
        return false;
    // Keeps the exit code as it is, or gives 128 plus the signal number for a killed child:
    // SIGKILL (9) gives 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    if (!started())
        return std::nullopt;
    if (!m_status && m_pidfd < 0) {
        reap(true); // a kernel without process descriptors: no limit
    } else if (!m_status) {
        // waitpid has no time limit; the process's descriptor becomes readable when it ends.
        pollfd ended { m_pidfd, POLLIN, 0 };
        int ready;
        do {
            ready = poll(&ended, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        // On a timeout this returns nothing and leaves the child running and unreaped, so a later
        // call can wait again.
        if (ready <= 0)
            return std::nullopt;
        reap(true);
    }
    // Its last words are in the pipes.
    if (m_reader.joinable())
        m_reader.join();
    return m_status;
}

std::string ChildProcess::output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

std::string ChildProcess::errors() const
{
    std::lock_guard lock(m_mutex);
    return m_errors;
}

ChildProcess::Finished ChildProcess::run(std::vector<std::string> arguments, std::vector<std::string> environment, std::chrono::milliseconds limit)
{
    ChildProcess child(std::move(arguments), std::move(environment));
    Finished finished;
    auto status = child.waitForExit(limit);
    // A child that did not start, or did not end within the limit, reports -1.
    finished.status = status ? *status : -1;
    finished.output = child.output();
    // stderr is appended after a marker, so one string shows both streams.
    if (auto errors = child.errors(); !errors.empty())
        finished.output += "--- errors ---\n" + errors;
    return finished;
}

}
