#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// A connection to a server on loopback that sends exactly the bytes a test gives it: for
// requests no HTTP client would send, and for clients that stop halfway and hold on.
class RawConnection {
public:
    // A `receiveBuffer` of other than 0 bytes makes the kernel's receive buffer that small,
    // so that little of a reply waits in it for a client that reads slowly.
    explicit RawConnection(int port, int receiveBuffer = 0);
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
    // Reads until what was read holds the text; false when it has not come within the
    // limit or the server closed the connection first.
    bool readUntil(std::string_view text, std::chrono::milliseconds limit);
    // Reads as a client that takes its reply slowly: `bytes` or so at a time with a pause
    // after each, until the server closes the connection; false when it has not closed it
    // within the limit.
    bool readSlowlyUntilClosed(size_t bytes, std::chrono::milliseconds pause, std::chrono::milliseconds limit);
    // TCP segments with data that have come in on the connection so far.
    unsigned dataSegmentsReceived() const;
    // What was read, and the status of the reply in it (0 when there was none).
    const std::string& received() const { return m_received; }
    // Drops what was read so far: for the next reply on a kept-alive connection.
    void forgetReceived() { m_received.clear(); }
    int status() const;

private:
    enum class Read { Done, Closed, TimedOut };
    // Reads what the server sends until `done` holds, it closes the connection or the
    // limit passes.
    Read read(std::chrono::milliseconds limit, const std::function<bool()>& done);

    int m_socket { -1 };
    std::string m_received;
};
