#include "host/StopSignals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int watched[] = { SIGINT, SIGTERM };
// What else the pipe carries besides signal numbers: the object's end, and a new
// deadline to wait for.
constexpr unsigned char endByte = 0;
constexpr unsigned char deadlineByte = 0xff;
struct sigaction g_previous[std::size(watched)];
bool g_installed[std::size(watched)] {};

// What the console says as the process leaves without the rest of the run.
std::string leavingLine(const std::string& why)
{
    return "tallowick: " + why + "; leaving at once\n";
}

// Made once and kept open for the life of the process: a handler still running on some
// thread while an object goes must never write into a descriptor that was reused.
int g_pipe[2] = { -1, -1 };

void noteSignal(int signal)
{
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(signal);
    // Non-blocking: with the pipe full, the signals already in it say enough.
    [[maybe_unused]] auto written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}

StopSignals::StopSignals(std::function<void(int)> stop)
    : m_stop(std::move(stop))
{
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC) != 0)
            return;
        fcntl(g_pipe[1], F_SETFL, fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    }
    // Whatever is left in the pipe from an earlier object is not this one's.
    int flags = fcntl(g_pipe[0], F_GETFL);
    fcntl(g_pipe[0], F_SETFL, flags | O_NONBLOCK);
    unsigned char byte;
    while (::read(g_pipe[0], &byte, 1) == 1) { }
    fcntl(g_pipe[0], F_SETFL, flags);

    m_thread = std::thread([this] { watch(); });
    for (std::size_t i = 0; i < std::size(watched); ++i) {
        struct sigaction current {};
        sigaction(watched[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        g_installed[i] = sigaction(watched[i], &action, &g_previous[i]) == 0;
    }
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(watched); ++i) {
        if (g_installed[i])
            sigaction(watched[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    if (m_thread.joinable()) {
        unsigned char end = endByte;
        // A full pipe empties as the thread reads it.
        while (::write(g_pipe[1], &end, 1) != 1 && (errno == EINTR || errno == EAGAIN)) { }
        m_thread.join();
    }
}

void StopSignals::leaveWith(int status, std::chrono::seconds limit)
{
    {
        std::lock_guard lock(m_mutex);
        m_leaving = true;
        m_leaveStatus = status;
        armDeadline(limit, "the run's last steps did not end within " + std::to_string(limit.count()) + " s");
        m_signalWhileLeavingLine = leavingLine("a stop signal came while the run was ending");
    }
    // The thread may be waiting with no deadline, or a later one. A full pipe wakes it
    // as well.
    unsigned char byte = deadlineByte;
    [[maybe_unused]] auto written = ::write(g_pipe[1], &byte, 1);
}

void StopSignals::watch()
{
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard lock(m_mutex);
            if (m_deadline) {
                if (Clock::now() >= *m_deadline)
                    leaveNow();
                auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_deadline - Clock::now()).count();
                timeout = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
            }
        }
        pollfd readable { g_pipe[0], POLLIN, 0 };
        int ready = poll(&readable, 1, timeout);
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue; // the deadline is looked at again
        unsigned char byte = endByte;
        ssize_t got = ready > 0 ? ::read(g_pipe[0], &byte, 1) : -1;
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == endByte)
            return;
        if (byte != deadlineByte)
            handleSignal(byte);
    }
}

void StopSignals::handleSignal(int signal)
{
    std::lock_guard lock(m_mutex);
    if (m_leaving) {
        m_deadlineLine.swap(m_signalWhileLeavingLine);
        leaveNow();
    }
    int expected = 0;
    if (!m_received.compare_exchange_strong(expected, signal)) {
        // Asked again: the run has a few seconds more to end in order.
        armDeadline(insistLimit, std::string(name(signal)) + " came again and the run has not ended");
        return;
    }
    armDeadline(orderLimit, "the run did not end within " + std::to_string(orderLimit.count()) + " s of " + name(signal));
    // Under the mutex, so that leaveWith returns only once this call has.
    if (m_stop)
        m_stop(signal);
}

void StopSignals::armDeadline(Clock::duration limit, const std::string& why)
{
    auto deadline = Clock::now() + limit;
    if (m_deadline && *m_deadline <= deadline)
        return;
    m_deadline = deadline;
    m_deadlineLine = leavingLine(why);
}

void StopSignals::leaveNow()
{
    // The main thread may be inside some call for good, holding whatever it holds: only
    // a plain write of the line made beforehand and _exit, which take no lock.
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, m_deadlineLine.data(), m_deadlineLine.size());
    _exit(m_leaveStatus);
}

const char* StopSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

}
