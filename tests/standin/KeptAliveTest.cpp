#include "tests/standin/RawConnection.h"
#include "tests/standin/StandinFixture.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

using namespace std::chrono_literals;

namespace {

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The server's end of a connection, found among this process's descriptors: the socket
// whose own port is the server's and whose peer's port is the client's.
std::optional<int> serverSocketFor(int serverPort, int clientPort)
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return std::nullopt;
    std::optional<int> found;
    while (dirent* entry = ::readdir(folder)) {
        int fd = std::atoi(entry->d_name);
        struct stat status {};
        if (entry->d_name[0] == '.' || ::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        sockaddr_storage local {};
        sockaddr_storage peer {};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0
            && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 && portOf(local) == serverPort
            && portOf(peer) == clientPort) {
            found = fd;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

}

using KeptAlive = StandinFixture;

// The HTTP layer writes a reply's head and its body apart. Were the second write held
// until the client acknowledged the first, every reply after the first on a kept-alive
// connection would wait out the client's delayed acknowledgement (some 40 ms): the
// server's end of the connection sends without delay.
TEST_F(KeptAlive, RepliesAreSentWithoutWaitingForTheClientsAcknowledgement)
{
    const std::string get = "GET /standin/mall/index HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    RawConnection connection(m_server->port());
    ASSERT_TRUE(connection.send(get + "\r\n"));
    ASSERT_TRUE(connection.readUntil("</html>", 30s));

    auto serverSide = serverSocketFor(m_server->port(), connection.localPort());
    ASSERT_TRUE(serverSide) << "the server's end of the connection was not found";
    int noDelay = 0;
    socklen_t length = sizeof noDelay;
    ASSERT_EQ(::getsockopt(*serverSide, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
    EXPECT_NE(noDelay, 0);

    // The same connection serves the next request in full.
    ASSERT_TRUE(connection.send(get + "Connection: close\r\n\r\n"));
    ASSERT_TRUE(connection.readUntilClosed(30s));
    const std::string& replies = connection.received();
    EXPECT_EQ(connection.status(), 200);
    size_t second = replies.find("HTTP/1.1 200", 1);
    ASSERT_NE(second, std::string::npos) << replies;
    EXPECT_NE(replies.find("</html>", second), std::string::npos) << replies;
}
