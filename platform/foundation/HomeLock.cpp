#include "platform/foundation/HomeLock.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The process id that the holder wrote, if the file holds one of a process that runs.
std::optional<long> readHolder(int fd)
{
    char text[32] {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return std::nullopt;
    long pid = 0;
    auto [end, problem] = std::from_chars(text, text + n, pid);
    if (problem != std::errc() || pid <= 0 || (end != text + n && *end != '\n'))
        return std::nullopt;
    // A holder that has not written its id yet leaves the last one's, which is gone.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return std::nullopt;
    return pid;
}

}

HomeLock HomeLock::take(const std::string& home)
{
    HomeLock lock;
    lock.m_path = home + "/lock";
    // Opened without truncating: when another app holds it, what it wrote stays. Never
    // through a link (ELOOP): the holder truncates the file and writes in it, which would
    // land in whatever file the link names.
    lock.m_fd = ::open(lock.m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock.m_fd < 0) {
        lock.m_error = errno;
        return lock;
    }
    // A lock of this open file, not of the process: it does not go when some other part
    // of the process opens and closes the file, and no program the app starts keeps it
    // (the descriptor closes on exec).
    while (::flock(lock.m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        int error = errno;
        if (error == EWOULDBLOCK) {
            lock.m_state = State::InUse;
            lock.m_holder = readHolder(lock.m_fd);
        } else {
            lock.m_error = error;
        }
        ::close(lock.m_fd);
        lock.m_fd = -1;
        return lock;
    }
    lock.m_state = State::Held;
    // Only for the message of an app turned away: a failure here changes nothing else.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock.m_fd, 0) == 0)
        [[maybe_unused]] auto written = ::pwrite(lock.m_fd, pid.data(), pid.size(), 0);
    return lock;
}

HomeLock::HomeLock(HomeLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_state(std::exchange(other.m_state, State::Failed))
    , m_path(std::move(other.m_path))
    , m_holder(other.m_holder)
    , m_error(other.m_error)
{
}

HomeLock& HomeLock::operator=(HomeLock&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Failed);
        m_path = std::move(other.m_path);
        m_holder = other.m_holder;
        m_error = other.m_error;
    }
    return *this;
}

HomeLock::~HomeLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}
