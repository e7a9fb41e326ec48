#pragma once

#include "tools/standin-server/standin/HttpLimits.h"
#include "tools/standin-server/standin/WorkerPool.h"

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>

namespace standin {

class ConnectionStream;

// The HTTP layer's server with every connection held to HttpLimits, so that slow, idle
// or hostile clients cannot take it over: each connection is served by a loop of this
// class that waits for a request no longer than the idle limit, drops a request that is
// not complete within the request limit or sends more than maxRequestBytes, cuts off a
// head over its limits of lines or bytes (431), and closes the connection after the last
// request it may serve, by number or by time. Each connection has a worker of its own
// from its accept, up to the limit of connections; one more is answered 503 and closed at
// once. stopServing() ends every wait at once.
//
// Before any route runs, a head whose lines the HTTP layer would read otherwise than they
// came (a folded line, a blank before a colon, a line not ended by CRLF), a request with
// more than one Content-Length or Transfer-Encoding, a length that is not a plain number
// or a coding with escapes, both a length and a transfer coding, a control character in a
// header, or a POST with neither is refused with 400 (411 for the last), a transfer coding
// other than chunked with 501, a declared body over maxBodyBytes with 413; the framing
// headers are judged as they came. A chunked body whose framing breaks is refused with
// 400 as it is read. Each closes
// the connection, as do the HTTP layer's own refusals and a request whose body was left
// partly unread, so that nothing of one request is taken for the next.
//
// Every refusal (status 400 and above) is logged with its reason before its reply is
// written: the one a handler gave with refuse(), else the HTTP layer's. A refusal
// without a body gets one from the owner's refusalBody.
class GuardedHttpServer : public httplib::Server {
public:
    using Log = std::function<void(const std::string&)>;
    using BodyHandler = std::function<void(const httplib::Request&, const std::string& body, httplib::Response&)>;
    using RefusalBody = std::function<void(httplib::Response&, const std::string& reason)>;

    // The workers' threads are made by `makeWorkerThread`, std::thread's constructor when empty.
    GuardedHttpServer(const HttpLimits& limits, Log log, RefusalBody refusalBody, WorkerPool::ThreadMaker makeWorkerThread = {});
    ~GuardedHttpServer() override;
    GuardedHttpServer(const GuardedHttpServer&) = delete;
    GuardedHttpServer& operator=(const GuardedHttpServer&) = delete;

    // Binds to the port, or to any free one for 0: the port, or -1 when it cannot be bound.
    int bind(const std::string& host, int port);

    // A POST route whose handler gets the whole body, up to maxBodyBytes whatever its
    // content type or transfer coding (the HTTP layer's own form handling stops at 8 KiB).
    void postWithBody(const std::string& pattern, BodyHandler handler);

    // Lets go of a port bound but never served: for a start that fails after the bind.
    void unbind();

    // Stops accepting connections and ends each open one at its next wait; the thread in
    // listen_after_bind() returns as soon as its workers have let their connections go.
    void stopServing();

    // Marks the reply as a refusal for `reason`, which the log shows; the body is the
    // error handler's to write.
    static void refuse(httplib::Response&, int status, const std::string& reason);
    // Closes the connection once this reply is sent: for a refusal that leaves the body
    // unread, which would otherwise be read as the next request.
    static void closeAfterReply(httplib::Response&);

private:
    bool process_and_close_socket(socket_t socket) override;
    httplib::Server::HandlerResponse checkFraming(const httplib::Request&, httplib::Response&) const;
    // Why the reply refuses its request: the handler's reason, else the HTTP layer's as
    // far as the connection shows it (a request cut off at its limit, a stop).
    std::string refusalReason(const httplib::Response&) const;
    // Why the request the calling worker serves was cut off at one of its limits (time
    // or bytes); empty when it was not.
    std::string cutOffReason() const;
    void logRefusal(const httplib::Request&, const httplib::Response&) const;
    // The bytes of a refusal that the HTTP layer does not write itself; it is logged as
    // the others are.
    std::string ownRefusal(const httplib::Request&, int status, const char* statusText, const std::string& reason) const;
    // Answers a request whose line alone went past maxHeadBytes.
    void refuseLongRequestLine(ConnectionStream&) const;
    // Answers and closes a connection that no worker can take, for `reason`: the limit of
    // connections is open, or no thread could be made for it.
    void refuseConnection(socket_t socket, const std::string& reason) const;

    HttpLimits m_limits;
    Log m_log;
    RefusalBody m_refusalBody;
    int m_stopEvent { -1 };
    std::atomic<bool> m_stopping { false };
};

}
