#include "tools/standin-server/standin/ConsoleLog.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace standin {

namespace {

// A pipe takes this much whole or not at all; longer lines are cut to it.
constexpr size_t longestLine = PIPE_BUF;

// write(2) without SIGPIPE: a reader that has gone makes EPIPE, and never ends the
// process. The signal is held for this thread only, and taken back if the write raised it.
ssize_t writeWithoutSignal(int descriptor, const char* bytes, size_t size)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    ssize_t written = ::write(descriptor, bytes, size);
    int error = errno;
    if (written < 0 && error == EPIPE && !wasPending) {
        timespec now {};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) { }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

}

ConsoleLog::ConsoleLog(std::string prefix, int descriptor)
    : m_prefix(std::move(prefix))
    , m_source(descriptor)
    , m_descriptor(descriptor)
{
    follow();
}

ConsoleLog::~ConsoleLog()
{
    closeOwn();
}

void ConsoleLog::closeOwn()
{
    if (m_ownDescriptor)
        ::close(m_descriptor);
    m_ownDescriptor = false;
    m_descriptor = m_source;
}

void ConsoleLog::follow()
{
    struct stat info {};
    if (::fstat(m_source, &info) != 0) {
        // Nothing there: each line fails to go out, and counts.
        closeOwn();
        m_way = Way::Write;
        m_device = 0;
        m_inode = 0;
        return;
    }
    if (info.st_dev == m_device && info.st_ino == m_inode)
        return;
    closeOwn();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_way = Way::Write;
    if (S_ISSOCK(info.st_mode)) {
        m_way = Way::Send;
    } else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        // Opening the descriptor's file anew gives a description of our own, whose
        // O_NONBLOCK nothing else sees.
        std::string self = "/proc/self/fd/" + std::to_string(m_source);
        int own = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (own >= 0) {
            m_descriptor = own;
            m_ownDescriptor = true;
        } else {
            m_way = Way::WriteWhenReady;
        }
    }
}

bool ConsoleLog::put(std::string_view bytes, size_t& taken)
{
    taken = 0;
    while (taken < bytes.size()) {
        const char* at = bytes.data() + taken;
        size_t left = bytes.size() - taken;
        ssize_t written = -1;
        if (m_way == Way::Send) {
            written = ::send(m_descriptor, at, left, MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            // A pipe with room takes a line of at most PIPE_BUF bytes without waiting.
            pollfd ready { m_descriptor, POLLOUT, 0 };
            if (m_way == Way::WriteWhenReady && (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT)))
                return false;
            written = writeWithoutSignal(m_descriptor, at, left);
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        taken += static_cast<size_t>(written);
    }
    return true;
}

void ConsoleLog::write(std::string_view line)
{
    std::string text = m_prefix;
    text.append(line.substr(0, longestLine - 1 - std::min(longestLine - 1, m_prefix.size())));
    text.push_back('\n');

    std::lock_guard lock(m_mutex);
    follow();
    if (m_lineCut) {
        size_t taken = 0;
        if (!put("\n", taken)) {
            ++m_dropped;
            return;
        }
        m_lineCut = false;
    }
    if (m_dropped > 0) {
        std::string said = m_prefix + std::to_string(m_dropped) + (m_dropped == 1 ? " line" : " lines")
            + " of this log dropped: standard output did not take them";
        said.push_back('\n');
        size_t taken = 0;
        if (!put(said, taken)) {
            m_lineCut = taken > 0;
            ++m_dropped;
            return;
        }
        m_dropped = 0;
    }
    size_t taken = 0;
    if (!put(text, taken)) {
        m_lineCut = taken > 0;
        ++m_dropped;
    }
}

}
