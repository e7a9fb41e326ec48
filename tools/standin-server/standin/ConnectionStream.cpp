/*
 * Adapts one client socket to the stream calls the HTTP layer makes, bounding every wait by a
 * deadline, the connection's close-by time and a stop event. Input is read into a buffer, and each
 * read passes its bytes through the request head parser and, once the body's framing is set,
 * through the chunk or length counting, so a read never goes past the end of the head and an
 * oversized request stops. Output collects in a buffer that is sent when it grows large, on flush,
 * or before the next wait for input. startRequest must run before each request to reset the
 * counters and parsers.
 */
#include "tools/standin-server/standin/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

constexpr size_t outputFlushBytes = 64 * 1024;

// Writes the numeric host and port into ip and port; both stay as they were when getnameinfo
// fails.
void numericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
            NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

}

ConnectionStream::ConnectionStream(int socket, int stopEvent, std::chrono::milliseconds writeLimit, size_t requestByteLimit, Clock::time_point closeBy)
    : m_socket(socket)
    , m_stopEvent(stopEvent)
    , m_writeLimit(writeLimit)
    , m_requestByteLimit(requestByteLimit)
    , m_closeBy(closeBy)
{
}

ConnectionStream::Wait ConnectionStream::waitUntil(short events, Clock::time_point deadline) const
{
    // The connection's close-by time caps every deadline.
    deadline = std::min(deadline, m_closeBy);
    for (;;) {
        auto now = Clock::now();
        if (now >= deadline)
            return Wait::TimedOut;
        // Rounded up, so that a wait never ends a little before its deadline and spins.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd waits[2] = { { m_socket, events, 0 }, { m_stopEvent, POLLIN, 0 } };
        // Capped at a minute so the count fits poll's int timeout; the loop then works out how
        // much time is left.
        int ready = ::poll(waits, 2, static_cast<int>(std::min<decltype(left)>(left, 60'000)));
        // EINTR and a poll with nothing ready both go round again; any other poll error ends the
        // wait as Stopped.
        if (ready < 0 && errno != EINTR)
            return Wait::Stopped;
        if (ready <= 0)
            continue;
        // The stop event is checked before the socket, so a stop wins even when data is also
        // waiting.
        if (waits[1].revents)
            return Wait::Stopped;
        // An error or a hang-up is ready too: the read or write that follows reports it.
        if (waits[0].revents)
            return Wait::Ready;
    }
}

ssize_t ConnectionStream::fill(Clock::time_point deadline)
{
    // Buffered output goes out before waiting for input, so the client has the previous reply
    // before the server waits on it.
    if (!flushPending())
        return -1;
    for (;;) {
        Wait wait = waitUntil(POLLIN, deadline);
        if (wait != Wait::Ready) {
            // Only a timeout marks the request as timed out; a stop or an error does not.
            m_requestTimedOut = wait == Wait::TimedOut;
            return -1;
        }
        ssize_t got = ::recv(m_socket, m_buffer, sizeof m_buffer, MSG_DONTWAIT);
        // Readiness can be spurious, so a recv that would block goes back to waiting.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        m_begin = 0;
        // A closed peer (0) or an error leaves the buffer empty and is returned as is.
        m_end = got > 0 ? static_cast<size_t>(got) : 0;
        return got;
    }
}

bool ConnectionStream::waitForRequest(Clock::time_point deadline)
{
    // Bytes already buffered from the last read count as the start of the next request.
    return m_begin < m_end || fill(deadline) > 0;
}

void ConnectionStream::startRequest(Clock::time_point deadline)
{
    m_readDeadline = deadline;
    m_requestBytes = 0;
    m_requestTimedOut = false;
    m_requestTooLarge = false;
    m_replyStarted = false;
    m_writing = false;
    // Each request gets a fresh head parser with the same limits.
    m_head = RequestHead(HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines);
    m_body = Body::None;
    m_bodyLeft = 0;
    m_chunks = ChunkFraming();
}

void ConnectionStream::expectBody(std::uint64_t length)
{
    m_body = Body::Length;
    m_bodyLeft = length;
}

void ConnectionStream::expectChunkedBody()
{
    m_body = Body::Chunked;
}

bool ConnectionStream::bodyUnread() const
{
    return (m_body == Body::Length && m_bodyLeft > 0) || (m_body == Body::Chunked && !m_chunks.complete());
}

void ConnectionStream::discardRest(Clock::time_point deadline, size_t limit)
{
    size_t discarded = m_end - m_begin;
    m_begin = m_end;
    // Drops buffered and newly read bytes until at least `limit` have gone, stopping early at the
    // deadline, when the peer closes or on an error; the last read can go past `limit` by up to
    // one buffer.
    while (discarded < limit) {
        ssize_t got = fill(deadline);
        if (got <= 0)
            return;
        discarded += static_cast<size_t>(got);
        m_begin = m_end;
    }
}

bool ConnectionStream::is_readable() const
{
    // Buffered bytes make the stream readable at once; otherwise output is sent first, then it
    // waits until the request's read deadline.
    return m_begin < m_end || (flushPending() && waitUntil(POLLIN, m_readDeadline) == Wait::Ready);
}

bool ConnectionStream::is_writable() const
{
    // While a reply is being sent, the wait keeps that reply's deadline; otherwise it gets a full
    // write limit from now.
    return waitUntil(POLLOUT, m_writing ? m_writeDeadline : Clock::now() + m_writeLimit) == Wait::Ready;
}

ssize_t ConnectionStream::read(char* into, size_t size)
{
    m_writing = false;
    // Once the request's byte limit is reached, every read fails and the request is marked too
    // large.
    if (m_requestBytes >= m_requestByteLimit) {
        m_requestTooLarge = true;
        return -1;
    }
    if (m_head.tooLarge())
        return -1;
    // Trimmed so this read cannot take the request past its byte limit.
    size = std::min(size, m_requestByteLimit - m_requestBytes);
    if (m_begin == m_end) {
        ssize_t got = fill(m_readDeadline);
        if (got <= 0)
            return got;
    }
    size_t taken = std::min(size, m_end - m_begin);
    if (!m_head.ended()) {
        // A read ends with the head: the body's bytes are framed once the head is judged.
        // None are left when the head is over its limits.
        taken = m_head.take(std::string_view(m_buffer + m_begin, taken));
        if (taken == 0)
            return -1;
    }
    std::string_view bytes(m_buffer + m_begin, taken);
    // A framing error fails the read; its reason stays in m_chunks.
    if (m_body == Body::Chunked && !m_chunks.take(bytes))
        return -1;
    // Clamped so bytes beyond the declared length leave the count at zero instead of wrapping.
    if (m_body == Body::Length)
        m_bodyLeft -= std::min<std::uint64_t>(m_bodyLeft, taken);
    std::memcpy(into, bytes.data(), taken);
    m_begin += taken;
    m_requestBytes += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* data, size_t size)
{
    m_replyStarted = true;
    if (m_writeFailed)
        return -1;
    m_output.append(data, size);
    // A large body goes out as it comes rather than all at once at the end.
    if (m_output.size() >= outputFlushBytes && !flushPending())
        return -1;
    // Bytes count as written once buffered; a failed send sets m_writeFailed, and every later
    // write then fails.
    return static_cast<ssize_t>(size);
}

bool ConnectionStream::flush()
{
    return flushPending();
}

bool ConnectionStream::flushPending() const
{
    // The limit is on the client taking the reply, from when its first bytes are handed
    // to it; the server's own work on it before does not count.
    if (!m_writing && !m_output.empty()) {
        m_writing = true;
        m_writeDeadline = Clock::now() + m_writeLimit;
    }
    size_t sent = 0;
    // Sends until all output is out or a wait or send fails.
    while (!m_writeFailed && sent < m_output.size()) {
        if (waitUntil(POLLOUT, m_writeDeadline) != Wait::Ready) {
            m_writeFailed = true;
            break;
        }
        // Never blocks past the wait.
        ssize_t done = ::send(m_socket, m_output.data() + sent, m_output.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (done <= 0) {
            m_writeFailed = true;
            break;
        }
        sent += static_cast<size_t>(done);
    }
    // The output is dropped even after a failure, which stays recorded in m_writeFailed.
    m_output.clear();
    return !m_writeFailed;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    // ip and port stay unchanged when the peer's address cannot be read.
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        numericAddress(address, length, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        numericAddress(address, length, ip, port);
}

}
