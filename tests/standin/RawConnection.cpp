/*
 * Wraps one loopback TCP socket that a test drives by hand. The constructor either connects or
 * leaves the socket at -1. `send` hands bytes to `sendAll`. Every reading method goes through the
 * private `read` loop, which appends to `m_received` until a predicate holds, the peer closes or a
 * deadline passes; the public readers differ only in the predicate they pass. `status` and
 * `dataSegmentsReceived` inspect what has piled up, so `forgetReceived` must run between replies
 * on a kept-alive connection.
 */
#include "tests/standin/RawConnection.h"

#include "tests/support/SendAll.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

RawConnection::RawConnection(int port, int receiveBuffer)
{
    // SOCK_CLOEXEC keeps the socket out of any process the test starts.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Before the connection is made, for the window it offers to be that small.
    if (m_socket >= 0 && receiveBuffer > 0)
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect closes the socket and stores -1. Every other method reads -1 as no
    // connection: `read` answers TimedOut, `untouched` false and `dataSegmentsReceived` 0.
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RawConnection::send(std::string_view bytes)
{
    return testing_support::sendAll(m_socket, bytes);
}

bool RawConnection::untouched() const
{
    pollfd wait { m_socket, POLLIN, 0 };
    // A zero timeout makes poll only look. A close by the server also makes the socket readable,
    // so a closed connection is not untouched.
    return m_socket >= 0 && ::poll(&wait, 1, 0) == 0;
}

bool RawConnection::readUntilClosed(std::chrono::milliseconds limit)
{
    // The predicate never holds, so only Closed or TimedOut can come back, and only Closed counts
    // as success.
    return read(limit, [] { return false; }) == Read::Closed;
}

bool RawConnection::readUntil(std::string_view text, std::chrono::milliseconds limit)
{
    // The whole of `m_received` is searched, so text read by an earlier call, or left over from a
    // reply not forgotten, also counts.
    return read(limit, [&] { return m_received.find(text) != std::string::npos; }) == Read::Done;
}

bool RawConnection::readSlowlyUntilClosed(size_t bytes, std::chrono::milliseconds pause, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // One deadline covers every round, so the pauses use up the same limit as the reads.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Each round waits for `bytes` more than it already has. A single recv may take up to
        // 4096, so a round can overshoot: with bytes 100, a first recv of 300 ends the round and
        // the next asks for 400.
        size_t wanted = m_received.size() + bytes;
        Read result = read(left, [&] { return m_received.size() >= wanted; });
        if (result != Read::Done)
            return result == Read::Closed;
        std::this_thread::sleep_for(pause);
    }
}

RawConnection::Read RawConnection::read(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    if (m_socket < 0)
        return Read::TimedOut;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done())
            return Read::Done;
        // Rounding up keeps a remainder under a millisecond from counting as an expired deadline.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return Read::TimedOut;
        pollfd wait { m_socket, POLLIN, 0 };
        int ready = ::poll(&wait, 1, static_cast<int>(left));
        // An interrupted poll falls through to `continue`, which recomputes the time left.
        if (ready < 0 && errno != EINTR)
            return Read::TimedOut;
        if (ready <= 0)
            continue;
        char buffer[4096];
        ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // recv returns 0 on an orderly close; any error other than EINTR is treated as a close
        // too.
        if (got <= 0)
            return Read::Closed; // closed, or reset after the close
        m_received.append(buffer, static_cast<size_t>(got));
    }
}

unsigned RawConnection::dataSegmentsReceived() const
{
    tcp_info info {};
    socklen_t length = sizeof info;
    if (m_socket < 0 || ::getsockopt(m_socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return 0;
    // Linux counts incoming segments that carry payload here, which lets a test tell one write on
    // the wire from several.
    return info.tcpi_data_segs_in;
}

int RawConnection::status() const
{
    // "HTTP/1.1 NNN ..."
    if (m_received.size() < 12 || m_received.compare(0, 5, "HTTP/") != 0)
        return 0;
    // "HTTP/1.1 " is 9 characters, so for "HTTP/1.1 404 Not Found" the three characters from 9 are
    // "404". atoi gives 0 when they are not digits.
    return std::atoi(m_received.substr(9, 3).c_str());
}
