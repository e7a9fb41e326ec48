#pragma once

#include <chrono>
#include <cstddef>

namespace standin {

// How much of the server one client may hold, and for how long. Every worker serves
// one connection at a time, so these bound how long a slow, idle or silent client keeps
// one, and how many such clients it takes to keep everybody else out. A stop does not wait for them: it ends every wait at once.
struct HttpLimits {
    // Connections served at once, each by a worker of its own from its accept, so that
    // none waits behind slow or idle ones. Bounds the server's threads and memory: one
    // more is answered 503 and closed at once.
    std::size_t connections { 256 };
    // How long an open connection may wait before a request's first byte comes. Short,
    // so that idle connections kept open by clients give their workers back soon; a
    // client opens a new connection for its next request.
    std::chrono::milliseconds idle { 2000 };
    // From a request's first byte to its last, head and body: whatever the pace, one
    // line a second or a byte at a time, a request that is not complete by then is
    // dropped. A client on this machine sends the largest body in milliseconds.
    std::chrono::milliseconds request { 5000 };
    // From a reply's first byte to its last: a client that takes it a little at a time
    // gets no more time than one that takes nothing.
    std::chrono::milliseconds write { 5000 };
    // How long one connection takes requests, from its accept. A reply sent when less than
    // the idle limit is left of it closes the connection, so that a client keeping to the
    // announced keep-alive timeout never sends into a close; it opens a new connection.
    std::chrono::milliseconds connection { 20000 };
    // Requests served on one connection before it is closed.
    std::size_t requestsPerConnection { 100 };

    // The longest one connection holds its worker: its last request may begin as its time
    // for requests ends, and then take the request and write limits. Every wait on the
    // connection ends by then, whatever the client does.
    std::chrono::milliseconds longestHold() const { return connection + request + write; }

    // The largest request body taken, whatever its content type or encoding.
    static constexpr std::size_t maxBodyBytes = 128 * 1024;
    // Everything one request may send: its head, its body and the body's chunk framing.
    static constexpr std::size_t maxRequestBytes = 2 * maxBodyBytes;
    // A request's head, from its request line to the empty line that ends it. The HTTP
    // layer keeps each header line it reads in a map node and two strings of its own,
    // some 100 bytes for the shortest line, so the number of lines is bounded as well as
    // their bytes; a head past either is refused as soon as it is.
    static constexpr std::size_t maxHeadBytes = 64 * 1024;
    static constexpr std::size_t maxHeaderLines = 100;
};

}
