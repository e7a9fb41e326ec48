#include "host/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int watched[] = { SIGINT, SIGTERM };
struct sigaction g_previous[std::size(watched)];
bool g_installed[std::size(watched)] {};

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
        unsigned char end = 0;
        // A full pipe empties as the thread reads it.
        while (::write(g_pipe[1], &end, 1) != 1 && (errno == EINTR || errno == EAGAIN)) { }
        m_thread.join();
    }
}

void StopSignals::watch()
{
    for (;;) {
        unsigned char byte = 0;
        ssize_t got = ::read(g_pipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == 0)
            return;
        int expected = 0;
        m_received.compare_exchange_strong(expected, byte);
        if (m_stop)
            m_stop(byte);
    }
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
