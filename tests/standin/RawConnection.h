#pragma once

#include <chrono>
#include <string>
#include <string_view>

// A connection to a server on loopback that sends exactly the bytes a test gives it: for
// requests no HTTP client would send, and for clients that stop halfway and hold on.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False when the server has closed the connection.
    bool send(std::string_view bytes);
    // True while the server has neither answered nor closed: nothing waits to be read.
    bool untouched() const;
    // Reads everything the server sends until it closes the connection; false when it
    // has not closed it within the limit.
    bool readUntilClosed(std::chrono::milliseconds limit);
    // What was read, and the status of the reply in it (0 when there was none).
    const std::string& received() const { return m_received; }
    int status() const;

private:
    int m_socket { -1 };
    std::string m_received;
};
