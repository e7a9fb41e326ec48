#pragma once

#include "tools/standin-server/standin/ChunkFraming.h"
#include "tools/standin-server/standin/HttpLimits.h"
#include "tools/standin-server/standin/RequestHead.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// One client connection as the HTTP layer reads and writes it. Every wait ends at a
// deadline, and at the latest when the connection's time is up or at once when the server
// stops (its stop event turns readable), so no client holds the worker that serves it
// longer than the limits allow. A request's head is followed as it is read (RequestHead),
// and cut off at its limits of lines and bytes. Reads are
// buffered: the HTTP layer reads a request's head a byte at a time. So are writes, until
// flush(): the HTTP layer writes a reply's head and body apart, and a client that
// acknowledges late would hold the body back by the length of its delayed
// acknowledgement.
class ConnectionStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    // Neither descriptor is owned. A request may send `requestByteLimit` bytes at most; a
    // reply must have been taken within `writeLimit` of its first byte; nothing waits past
    // `closeBy`.
    ConnectionStream(int socket, int stopEvent, std::chrono::milliseconds writeLimit, size_t requestByteLimit, Clock::time_point closeBy);

    // True once the first byte of the next request is here; false when the deadline passed
    // first, the client closed the connection or the server stops.
    bool waitForRequest(Clock::time_point deadline);
    // The rest of the current request must have come by `deadline`.
    void startRequest(Clock::time_point deadline);
    // Whether a read of the current request gave up at its deadline or at its byte
    // limit, and whether any of a reply to it was written.
    bool requestTimedOut() const { return m_requestTimedOut; }
    bool requestTooLarge() const { return m_requestTooLarge; }
    bool replyStarted() const { return m_replyStarted; }
    // The current request's head as it came, so far.
    const RequestHead& head() const { return m_head; }

    // What follows the head just read: a body of that many bytes, or a chunked one whose
    // framing reads must keep to (a read that breaks it fails).
    void expectBody(std::uint64_t length);
    void expectChunkedBody();
    // Whether a body announced is not all read: what is left of it must not be taken for
    // the next request.
    bool bodyUnread() const;
    // Why the chunked body's framing broke; empty while it holds.
    const std::string& framingProblem() const { return m_chunks.problem(); }

    // Reads and drops what the client still sends, until it closes its side, `limit`
    // bytes have come or the deadline passes: closing with unread bytes would reset the
    // connection, and with it the reply the client has not read yet.
    void discardRest(Clock::time_point deadline, size_t limit);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* into, size_t size) override;
    ssize_t write(const char* data, size_t size) override;
    // Sends what was written; false when the client did not take it within the write
    // limit or the connection is gone. Reading flushes first: a client may wait for an
    // interim reply before it sends the rest of its request.
    bool flush();
    using httplib::Stream::write;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_socket; }

private:
    enum class Wait { Ready, TimedOut, Stopped };
    Wait waitUntil(short events, Clock::time_point deadline) const;
    // Fills the empty buffer: the bytes read, 0 at the connection's end, -1 at the
    // deadline, on an error or a stop.
    ssize_t fill(Clock::time_point deadline);
    bool flushPending() const;

    int m_socket;
    int m_stopEvent;
    std::chrono::milliseconds m_writeLimit;
    size_t m_requestByteLimit;
    Clock::time_point m_closeBy;
    Clock::time_point m_readDeadline;
    // Set as the first bytes written after a read are sent: the whole of what is written
    // up to the next read must be taken by then. Set from const flushes too.
    mutable Clock::time_point m_writeDeadline;
    mutable bool m_writing { false };
    size_t m_requestBytes { 0 };
    bool m_requestTimedOut { false };
    bool m_requestTooLarge { false };
    bool m_replyStarted { false };
    RequestHead m_head { HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines };
    enum class Body { None, Length, Chunked };
    Body m_body { Body::None };
    std::uint64_t m_bodyLeft { 0 };
    ChunkFraming m_chunks;
    // Written but not sent yet; flushed from const waits as well.
    mutable std::string m_output;
    mutable bool m_writeFailed { false };
    char m_buffer[4096];
    size_t m_begin { 0 };
    size_t m_end { 0 };
};

}
