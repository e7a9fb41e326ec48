/*
 * Serves raw HTTP on a loopback port that the kernel picks. An acceptor thread starts one worker
 * thread per connection. Each worker reads a whole request, records its request line, runs the
 * handler, then closes the socket. m_mutex guards the stopping flag, the open sockets, the request
 * lines and the workers. The destructor shuts down sockets and the listener before joining the
 * threads.
 */
#include "tests/support/RawHttpServer.h"

#include "platform/foundation/Text.h"
#include "tests/support/SendAll.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace testing_support {

namespace {

// How long a connection waits for its request before it is dropped.
constexpr int requestWaitMilliseconds = 30'000;

}

std::string RawHttpServer::Connection::requestLine() const
{
    // When there is no line end, find gives npos and the whole request is returned.
    return m_request.substr(0, m_request.find("\r\n"));
}

bool RawHttpServer::Connection::readRequest()
{
    // The expected length stays unknown until the blank line ending the head has arrived.
    std::size_t wanted = std::string::npos;
    char buffer[16384];
    while (wanted == std::string::npos || m_request.size() < wanted) {
        pollfd wait { m_socket, POLLIN, 0 };
        // A poll timeout or error drops the connection, and so does a close (recv returning 0)
        // before the request is complete.
        if (::poll(&wait, 1, requestWaitMilliseconds) <= 0)
            return false;
        ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        m_request.append(buffer, static_cast<std::size_t>(got));
        auto headEnd = m_request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos) {
            std::string head = platform::Text::lowercase(m_request.substr(0, headEnd));
            auto length = head.find("\r\ncontent-length:");
            // The head is lowercased so the header name matches in any case. The preceding "\r\n"
            // keeps the request line from matching, and 17 is the length of that search text. For
            // example, a head ending at offset 100 with "Content-Length: 5" gives wanted = 109.
            // Without the header, no body is waited for.
            wanted = headEnd + 4 + (length == std::string::npos ? 0 : std::strtoul(head.c_str() + length + 17, nullptr, 10));
        }
    }
    return true;
}

bool RawHttpServer::Connection::write(std::string_view bytes)
{
    return testing_support::sendAll(m_socket, bytes);
}

void RawHttpServer::Connection::reset()
{
    // Closed with nothing left to linger for, the connection ends with a reset.
    linger now { 1, 0 };
    ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

bool RawHttpServer::Connection::waitForClose(std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        // The remaining time is rounded up, so 0.3 ms left still polls for 1 ms instead of ending
        // early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wait { m_socket, POLLIN | POLLRDHUP, 0 };
        int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // The non-blocking read keeps a spurious wake from blocking. Data that arrives is dropped
        // and the loop goes on.
        ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        // Either an orderly close (0 bytes) or a hard error such as a reset counts as the client
        // having closed.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
}

RawHttpServer::RawHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The port is left at zero so the kernel picks a free one, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, SOMAXCONN) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

RawHttpServer::~RawHttpServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    // No worker starts after the acceptor has ended.
    for (auto& worker : m_workers)
        worker.join();
    // The listener is closed only after the acceptor has been joined, so accept4 never runs on a
    // closed descriptor.
    if (m_listener >= 0)
        ::close(m_listener);
}

void RawHttpServer::acceptLoop()
{
    for (;;) {
        int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0 && errno == EINTR)
            continue;
        std::lock_guard lock(m_mutex);
        // The stopping check and the start of the worker happen under one lock, so the destructor
        // either sees this socket in m_sockets or the acceptor closes it here.
        if (socket < 0 || m_stopping) {
            if (socket >= 0)
                ::close(socket);
            return;
        }
        m_sockets.push_back(socket);
        m_workers.emplace_back([this, socket] {
            Connection connection;
            connection.m_socket = socket;
            if (connection.readRequest()) {
                {
                    std::lock_guard recording(m_mutex);
                    m_requestLines.push_back(connection.requestLine());
                }
                // The handler runs without the lock, so connections are handled at the same time
                // and requestLines stays readable.
                m_handler(connection);
            }
            // The socket is removed and closed under the lock, so the destructor never shuts down
            // a descriptor number that has been closed and reused.
            std::lock_guard ending(m_mutex);
            std::erase(m_sockets, socket);
            ::close(socket);
        });
    }
}

std::string RawHttpServer::url(const std::string& path) const { return "http://" + address() + path; }

std::string RawHttpServer::address() const { return "127.0.0.1:" + std::to_string(m_port); }

std::vector<std::string> RawHttpServer::requestLines() const
{
    std::lock_guard lock(m_mutex);
    return m_requestLines;
}

std::string RawHttpServer::reply(int status, const std::string& contentType, const std::string& body)
{
    // The reason phrase is always "X". The client reads the body by its Content-Length and does
    // not reuse the connection.
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

}
