#include "tools/standin-server/standin/GuardedHttpServer.h"

#include "tools/standin-server/standin/ConnectionStream.h"
#include "tools/standin-server/standin/PrintableText.h"
#include "tools/standin-server/standin/TextRules.h"
#include "tools/standin-server/standin/WorkerPool.h"

#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>

namespace standin {

namespace {

// A sanitizer's allocator takes the place of the C library's, whose arenas are then never
// set up: there is nothing of ours in them to give back, and trimming them reads memory
// that was never made ready.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STANDIN_SANITIZER_ALLOCATES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STANDIN_SANITIZER_ALLOCATES 1
#endif
#endif

// Gives the pages the C library keeps after a free back to the system.
void giveBackFreedMemory()
{
#ifndef STANDIN_SANITIZER_ALLOCATES
    ::malloc_trim(0);
#endif
}

// What the HTTP layer's callbacks learn of the connection they serve. They run on the
// worker that serves it, inside process_and_close_socket().
struct ConnectionOnThread {
    ConnectionStream& stream;
    // No request begins on the connection after this.
    ConnectionStream::Clock::time_point requestsEnd;
    bool closeAfterReply { false };
};

thread_local ConnectionOnThread* t_connection = nullptr;
// Set on the accepting thread while it refuses a connection the workers cannot take: why.
thread_local const std::string* t_refusal = nullptr;

// How long, and for how many bytes, a connection closed after a refusal waits for the
// client to take the reply and close its side.
constexpr std::chrono::seconds lingerTime { 1 };
constexpr size_t lingerBytes = 16 * HttpLimits::maxBodyBytes;

constexpr int listenBacklog = 128;

bool isChunked(const std::string& coding)
{
    return coding.size() == 7 && ::strncasecmp(coding.c_str(), "chunked", 7) == 0;
}

// Control characters other than tab have no place in a header; the HTTP layer keeps them.
bool hasControlCharacter(std::string_view text)
{
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return true;
    }
    return false;
}

// Why the request's head leaves its body's framing in doubt, with the status to refuse
// it with; empty when the body, if any, can be read. The framing headers are judged as
// they came (`head`): the HTTP layer has percent-decoded its own copies, and dropped the
// lines it could not parse.
std::string framingProblem(const httplib::Request& request, const RequestHead& head, int& status)
{
    if (!head.problem().empty())
        return head.problem();
    for (const auto& [name, value] : request.headers) {
        if (hasControlCharacter(name) || hasControlCharacter(value))
            return "header " + printable(name) + " holds a control character";
    }
    size_t lengths = head.lengths().size();
    size_t codings = head.codings().size();
    if (lengths > 1)
        return "Content-Length given " + std::to_string(lengths) + " times";
    if (lengths == 1 && codings > 0)
        return "both Content-Length and Transfer-Encoding";
    if (codings > 1)
        return "Transfer-Encoding given " + std::to_string(codings) + " times";
    if (codings == 1) {
        const std::string& coding = head.codings().front();
        // The HTTP layer would decode the escapes, and might read the coding as chunked.
        if (coding.find('%') != std::string::npos)
            return "Transfer-Encoding " + printable(coding) + " is not a plain coding";
        if (isChunked(coding))
            return {};
        // The HTTP layer would read any other coding up to the connection's end.
        status = 501;
        return "Transfer-Encoding " + printable(coding) + " not supported";
    }
    if (lengths == 1) {
        const std::string& length = head.lengths().front();
        if (!TextRules::isDecimalNumber(length))
            return "Content-Length " + printable(length) + " is not a number";
        if (std::stoull(length) > HttpLimits::maxBodyBytes) {
            status = 413;
            return "body of " + length + " bytes, over " + std::to_string(HttpLimits::maxBodyBytes);
        }
        return {};
    }
    if (request.method == "POST") {
        // Without either the HTTP layer would read the body up to the connection's end.
        status = 411;
        return "POST without Content-Length";
    }
    return {};
}

std::string durationText(std::chrono::milliseconds duration)
{
    auto count = duration.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

}

GuardedHttpServer::GuardedHttpServer(const HttpLimits& limits, Log log, RefusalBody refusalBody, WorkerPool::ThreadMaker makeWorkerThread)
    : m_limits(limits)
    , m_log(std::move(log))
    , m_refusalBody(std::move(refusalBody))
    , m_stopEvent(::eventfd(0, EFD_CLOEXEC))
{
    if (m_stopEvent < 0)
        throw std::runtime_error("no event descriptor for the server's stop");
    new_task_queue = [this, makeWorkerThread = std::move(makeWorkerThread)] {
        return new WorkerPool(
            m_limits.connections,
            [](const WorkerPool::Task& serve, const std::string& reason) {
                t_refusal = &reason;
                serve();
                t_refusal = nullptr;
            },
            makeWorkerThread);
    };
    // What the replies announce; process_and_close_socket() keeps to it.
    set_keep_alive_timeout(static_cast<time_t>(std::ceil(m_limits.idle.count() / 1000.0)));
    set_keep_alive_max_count(m_limits.requestsPerConnection);
    set_payload_max_length(HttpLimits::maxBodyBytes);
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) { return checkFraming(request, response); });
    // Called for every reply of status 400 and above before it is written.
    set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
        // The HTTP layer refuses a head it could not read with 400 whatever the cause.
        if (t_connection && t_connection->stream.head().tooLarge() && t_connection->stream.head().requestLineEnded() && response.reason.empty())
            response.status = 431;
        logRefusal(request, response);
        // After a refusal of the HTTP layer's own it is unknown how much of the request
        // was read; what is left must not be taken for the next one.
        if (response.reason.empty())
            closeAfterReply(response);
        if (!response.body.empty())
            return HandlerResponse::Unhandled;
        m_refusalBody(response, refusalReason(response));
        return HandlerResponse::Handled;
    }));
    // Called for every reply just before it is written, its headers complete.
    set_post_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        // A client may take the announced keep-alive timeout for its next request: when
        // the connection's time for requests ends before that, the reply says it closes.
        if (t_connection && ConnectionStream::Clock::now() + m_limits.idle > t_connection->requestsEnd
            && response.get_header_value("Connection") != "close") {
            response.headers.erase("Keep-Alive");
            closeAfterReply(response);
        }
    });
    // Called once a reply is written, on the worker of its connection.
    set_logger([](const httplib::Request&, const httplib::Response& response) {
        if (t_connection && response.get_header_value("Connection") == "close")
            t_connection->closeAfterReply = true;
    });
}

GuardedHttpServer::~GuardedHttpServer()
{
    ::close(m_stopEvent);
}

int GuardedHttpServer::bind(const std::string& host, int port)
{
    if (port == 0)
        port = bind_to_any_port(host);
    else if (!bind_to_port(host, port))
        port = -1;
    // The HTTP layer listens with a backlog of 5: a burst of connections beyond it has
    // clients wait a second or more for their connection. Listening again widens it.
    if (port > 0)
        ::listen(svr_sock_, listenBacklog);
    return port;
}

void GuardedHttpServer::unbind()
{
    socket_t bound = svr_sock_.exchange(INVALID_SOCKET);
    if (bound != INVALID_SOCKET)
        ::close(bound);
}

void GuardedHttpServer::stopServing()
{
    m_stopping = true;
    // Never read: it stays readable, and every wait of every connection watches it.
    ::eventfd_write(m_stopEvent, 1);
    stop();
}

void GuardedHttpServer::refuse(httplib::Response& response, int status, const std::string& reason)
{
    response.status = status;
    // The reply's status line is written from the status alone; the reason is the log's.
    response.reason = reason;
}

void GuardedHttpServer::closeAfterReply(httplib::Response& response)
{
    response.set_header("Connection", "close");
}

void GuardedHttpServer::postWithBody(const std::string& pattern, BodyHandler handler)
{
    Post(pattern, [this, handler](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
        if (request.is_multipart_form_data()) {
            refuse(response, 415, "multipart body");
            closeAfterReply(response);
            return;
        }
        std::string body;
        bool tooLarge = false;
        bool complete = reader([&](const char* data, size_t size) {
            tooLarge = body.size() + size > HttpLimits::maxBodyBytes;
            if (!tooLarge)
                body.append(data, size);
            return !tooLarge;
        });
        if (!complete) {
            if (tooLarge)
                refuse(response, 413, "body over " + std::to_string(HttpLimits::maxBodyBytes) + " bytes");
            else
                refuse(response, 400, cutOffReason().empty() ? "body not complete" : cutOffReason());
            closeAfterReply(response);
            return;
        }
        handler(request, body, response);
    });
    // A POST without a body never reaches a route that reads one.
    Post(pattern, [handler](const httplib::Request& request, httplib::Response& response) { handler(request, request.body, response); });
}

httplib::Server::HandlerResponse GuardedHttpServer::checkFraming(const httplib::Request& request, httplib::Response& response) const
{
    // Every request is read by process_and_close_socket(), which sets the connection.
    if (!t_connection)
        return HandlerResponse::Unhandled;
    const RequestHead& head = t_connection->stream.head();
    int status = 400;
    std::string problem = framingProblem(request, head, status);
    if (!problem.empty()) {
        refuse(response, status, problem);
        closeAfterReply(response);
        return HandlerResponse::Handled;
    }
    if (!head.codings().empty())
        t_connection->stream.expectChunkedBody();
    else if (!head.lengths().empty())
        t_connection->stream.expectBody(std::stoull(head.lengths().front()));
    return HandlerResponse::Unhandled;
}

std::string GuardedHttpServer::cutOffReason() const
{
    if (t_connection && !t_connection->stream.framingProblem().empty())
        return t_connection->stream.framingProblem();
    if (t_connection && t_connection->stream.requestTimedOut())
        return "request not complete within " + durationText(m_limits.request);
    if (t_connection && t_connection->stream.requestTooLarge())
        return "request over " + std::to_string(HttpLimits::maxRequestBytes) + " bytes";
    if (t_connection)
        return t_connection->stream.head().tooLargeReason();
    return {};
}

std::string GuardedHttpServer::refusalReason(const httplib::Response& response) const
{
    if (!response.reason.empty())
        return response.reason;
    // The HTTP layer's own refusals.
    if (m_stopping)
        return "the server is stopping";
    if (std::string cutOff = cutOffReason(); !cutOff.empty())
        return cutOff;
    switch (response.status) {
    case 400: return "malformed request line or headers";
    case 404: return "no such path";
    case 413: return "body too large";
    case 414: return "address too long";
    case 501: return "not implemented";
    default: return "HTTP " + std::to_string(response.status);
    }
}

void GuardedHttpServer::logRefusal(const httplib::Request& request, const httplib::Response& response) const
{
    // A request refused before its headers were read does not know where it came from.
    std::string from = request.remote_addr;
    int port = 0;
    if (from.empty() && t_connection)
        t_connection->stream.get_remote_ip_and_port(from, port);
    std::string what = request.method.empty() ? std::string("a request") : printable(request.method) + " " + printable(request.path);
    m_log("refused " + what + " from " + from + ": " + std::to_string(response.status) + " " + refusalReason(response));
}

std::string GuardedHttpServer::ownRefusal(const httplib::Request& request, int status, const char* statusText, const std::string& reason) const
{
    httplib::Response response;
    refuse(response, status, reason);
    logRefusal(request, response);
    m_refusalBody(response, reason);
    return "HTTP/1.1 " + std::to_string(status) + " " + statusText + "\r\nContent-Type: " + response.get_header_value("Content-Type")
        + "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body;
}

void GuardedHttpServer::refuseLongRequestLine(ConnectionStream& stream) const
{
    // The HTTP layer gives up on a request line it cannot hold without a word.
    std::string limit = std::to_string(HttpLimits::maxHeadBytes);
    if (stream.head().methodEnded())
        stream.write(ownRefusal(httplib::Request(), 414, "URI Too Long", "request line over " + limit + " bytes"));
    else
        stream.write(ownRefusal(httplib::Request(), 400, "Bad Request", "method over " + limit + " bytes"));
}

void GuardedHttpServer::refuseConnection(socket_t socket, const std::string& reason) const
{
    httplib::Request request;
    ConnectionStream(socket, m_stopEvent, m_limits.write, 0, ConnectionStream::Clock::now()).get_remote_ip_and_port(request.remote_addr, request.remote_port);
    std::string reply = ownRefusal(request, 503, "Service Unavailable", reason);
    // On the accepting thread, which must not wait: a new connection takes a short reply
    // at once. What the client sent already is read first, so that the close does not
    // reset the connection and the reply with it.
    ::send(socket, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    char buffer[4096];
    for (int reads = 0; reads < 16 && ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++reads) {
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

bool GuardedHttpServer::process_and_close_socket(socket_t socket)
{
    if (t_refusal) {
        refuseConnection(socket, *t_refusal);
        return false;
    }
    // A reply goes out in one write, and nothing of it waits for the client's
    // acknowledgement of the one before: a kept-alive connection is as quick as a new one.
    int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    auto acceptedAt = ConnectionStream::Clock::now();
    ConnectionStream stream(socket, m_stopEvent, m_limits.write, HttpLimits::maxRequestBytes, acceptedAt + m_limits.longestHold());
    ConnectionOnThread connection { stream, acceptedAt + m_limits.connection };
    t_connection = &connection;
    bool served = false;
    for (size_t count = 1; count <= m_limits.requestsPerConnection && !m_stopping; ++count) {
        // A request already sent when the connection's time for requests ends is still
        // taken: its reply says the connection closes.
        if (!stream.waitForRequest(std::min(ConnectionStream::Clock::now() + m_limits.idle, connection.requestsEnd)))
            break;
        stream.startRequest(ConnectionStream::Clock::now() + m_limits.request);
        bool clientCloses = false;
        served = process_request(stream, count == m_limits.requestsPerConnection, clientCloses, nullptr);
        bool tooLarge = stream.requestTooLarge() || stream.head().tooLarge();
        if (tooLarge && !stream.replyStarted() && !stream.head().requestLineEnded())
            refuseLongRequestLine(stream);
        served = stream.flush() && served;
        if ((stream.requestTimedOut() || tooLarge) && !stream.replyStarted()) {
            std::string ip;
            int port = 0;
            stream.get_remote_ip_and_port(ip, port);
            m_log("dropped a request from " + ip + ": " + cutOffReason());
        }
        // What is left of a request cut off would be read as the next one.
        if (!served || clientCloses || connection.closeAfterReply || stream.requestTimedOut() || tooLarge || stream.bodyUnread())
            break;
    }
    // Before the client can see the connection end: one that opens the next at once, at
    // the limit of connections, is taken by this worker as soon as it is done here.
    WorkerPool::countCallingWorkerFree();
    if (connection.closeAfterReply || stream.requestTooLarge() || stream.head().tooLarge() || stream.bodyUnread()) {
        // The client may still be sending the request the reply refused.
        ::shutdown(socket, SHUT_WR);
        stream.discardRest(ConnectionStream::Clock::now() + lingerTime, lingerBytes);
    }
    t_connection = nullptr;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    // What the connection's requests took is free now, but the C library keeps freed pages
    // in the arena of the thread that freed them: given back, the memory a crowd of large
    // heads or bodies took returns once they close. Some microseconds, after the close.
    giveBackFreedMemory();
    return served;
}

}
