#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <sys/socket.h>

namespace testing_support {

// Sends every byte on a connected socket; false once the peer has gone. Never raises
// SIGPIPE in the test.
inline bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}
