/*
 * Runs an httplib server on a loopback port in a thread of its own, and records every request
 * before it is answered. Tests can script replies by exact path, set a default reply, or hold
 * replies at named gates until release. While a reply is held, the main RunLoop counts it as
 * outside work, so runUntilIdle waits for it. All shared state sits behind m_mutex, and m_changed
 * wakes both held replies and tests waiting for requests.
 */
#include "tests/support/LoopbackServer.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace testing_support {

namespace {

// The server listens with a backlog of 5. A burst of parallel requests overflows it,
// and each connection dropped there waits a second for TCP to retry. Listening again on
// the same socket only widens the backlog.
void widenBacklog(int port)
{
    // A port of zero or less means there is no bound socket to look for.
    if (port <= 0)
        return;
    // The search scans the descriptors for the IPv4 socket that listens on this port, then calls
    // listen again with SOMAXCONN.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in address {};
        socklen_t size = sizeof address;
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET
            || ntohs(address.sin_port) != port || ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) != 0 || !listening)
            continue;
        ::listen(fd, SOMAXCONN);
        return;
    }
}

bool sameName(const std::string& a, const std::string& b)
{
    // Header names compare without regard to case, so "content-type" finds "Content-Type".
    return platform::Text::lowercase(a) == platform::Text::lowercase(b);
}

}

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (sameName(key, name))
            return value;
    // A missing header and an empty value both give an empty string; hasHeader tells them apart.
    return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    for (const auto& entry : headers)
        if (sameName(entry.first, name))
            return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> RecordedRequest::formPairs() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (body.empty())
        return pairs;
    // The body is split on '&' and each part on its first '='. "a=1&b&" gives ("a","1"), ("b","")
    // and ("",""), each part decoded by percentDecode.
    std::size_t start = 0;
    for (;;) {
        auto end = body.find('&', start);
        std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto equals = pair.find('=');
        if (equals == std::string::npos)
            pairs.emplace_back(platform::Text::percentDecode(pair), "");
        else
            pairs.emplace_back(platform::Text::percentDecode(pair.substr(0, equals)), platform::Text::percentDecode(pair.substr(equals + 1)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pairs;
}

std::map<std::string, std::string> RecordedRequest::form() const
{
    std::map<std::string, std::string> out;
    for (auto& [key, value] : formPairs())
        out.emplace(key, value);
    return out;
}

std::vector<std::string> RecordedRequest::formKeys() const
{
    std::vector<std::string> keys;
    // Keys come out in body order, with any repeats kept.
    for (auto& pair : formPairs())
        keys.push_back(pair.first);
    return keys;
}

LoopbackServer::LoopbackServer()
    : m_server(std::make_unique<httplib::Server>())
{
    // One request per connection: a kept-alive connection would hold the server's
    // shutdown until its idle time-out.
    m_server->set_keep_alive_max_count(1);
    // Each request is recorded and announced before its reply is chosen or held, so a test sees it
    // even while its answer waits.
    auto serve = [this](const httplib::Request& in, httplib::Response& out) {
        RecordedRequest request;
        request.method = in.method;
        request.path = in.path;
        request.target = in.target;
        for (const auto& [name, value] : in.headers)
            request.headers.emplace_back(name, value);
        request.body = in.body;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        m_changed.notify_all();
        ScriptedReply reply = scriptFor(request);
        waitFor(request.path, reply);
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            out.set_header(name, value);
        out.body = reply.body;
        // Content-Type is set after the scripted headers, so it replaces any of the same name
        // among them.
        if (!reply.contentType.empty())
            out.set_header("Content-Type", reply.contentType);
    };
    // The single pattern sends every path, for all four methods, to the same handler.
    for (const char* pattern : { R"(/.*)" }) {
        m_server->Post(pattern, serve);
        m_server->Get(pattern, serve);
        m_server->Put(pattern, serve);
        m_server->Delete(pattern, serve);
    }
    m_port = m_server->bind_to_any_port("127.0.0.1");
    widenBacklog(m_port);
    // The socket listens from here on, so requests made before the accept loop runs
    // wait in the backlog.
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        // The flag lets the destructor tell an accept loop that already ended from one that has
        // not yet started.
        m_listenEnded = true;
    });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Held replies are let go under the lock, and then the wakeup frees both held and silent
        // requests.
        for (auto& [name, gate] : m_gates)
            letGo(gate);
    }
    m_changed.notify_all();
    // stop() only takes effect once the accept loop runs.
    while (m_port > 0 && !m_server->is_running() && !m_listenEnded)
        std::this_thread::yield();
    // Without the wait above, a stop issued before listen_after_bind began would be missed, and
    // join would wait on a server that keeps running.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string LoopbackServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

std::string LoopbackServer::appBaseURL() const { return url("/app188/"); }

void LoopbackServer::useAsAppServer() const { platform::AppEnvironment::shared().setServerBaseURL(appBaseURL()); }

std::string LoopbackServer::actionPath(const std::string& action) { return "/app188/" + action + ".kvel"; }

void LoopbackServer::reply(const std::string& path, ScriptedReply reply)
{
    if (reply.held) {
        std::lock_guard lock(m_mutex);
        // The gate closes before the handler is installed, so any request that finds the handler
        // also finds the gate shut.
        m_gates[gateOf(path, reply)].open = false;
    }
    handle(path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::handle(const std::string& path, std::function<ScriptedReply(const RecordedRequest&)> handler)
{
    std::lock_guard lock(m_mutex);
    // This replaces any earlier handler for the same path. Matching is exact against the request's
    // path, without its query.
    m_handlers[path] = std::move(handler);
}

void LoopbackServer::setDefaultReply(ScriptedReply reply)
{
    std::lock_guard lock(m_mutex);
    // A held default without a gate of its own holds each path at the path's gate.
    if (reply.held && !reply.gate.empty())
        m_gates[reply.gate].open = false;
    else if (reply.held)
        for (auto& [name, gate] : m_gates)
            gate.open = false;
    m_default = std::move(reply);
}

void LoopbackServer::release(const std::string& gate)
{
    {
        std::lock_guard lock(m_mutex);
        // Releasing an unknown gate creates it already open.
        auto& opened = m_gates[gate];
        opened.open = true;
        // The counter, not the open flag, wakes the waiters. A gate closed again by a later reply
        // call still frees every request that was waiting before this release.
        ++opened.releases;
        letGo(opened);
    }
    m_changed.notify_all();
}

std::size_t LoopbackServer::heldAt(const std::string& gate) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_gates.find(gate);
    // letGo sets the count to zero at release, so this reads 0 as soon as a release happens, even
    // before the waiting threads wake.
    return it == m_gates.end() ? 0 : it->second.waiting;
}

void LoopbackServer::letGo(Gate& gate)
{
    // Counted as outside work again before the server thread can answer, so that a
    // runUntilIdle right after release waits for the answer.
    for (; gate.waiting > 0; --gate.waiting)
        platform::RunLoop::main().letGoExternalWork();
}

ScriptedReply LoopbackServer::scriptFor(const RecordedRequest& request)
{
    std::function<ScriptedReply(const RecordedRequest&)> handler;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_handlers.find(request.path);
        if (it == m_handlers.end())
            return m_default;
        handler = it->second;
    }
    // The handler runs outside the lock, so it can call this server's own methods without
    // deadlocking on m_mutex.
    return handler(request);
}

void LoopbackServer::waitFor(const std::string& path, const ScriptedReply& reply)
{
    std::unique_lock lock(m_mutex);
    if (reply.silent) {
        // A silent reply is never answered until the server is being destroyed.
        m_changed.wait(lock, [&] { return m_stopping; });
        return;
    }
    if (!reply.held || m_stopping)
        return;
    Gate& gate = m_gates[gateOf(path, reply)];
    // An open gate lets the reply go at once, without being counted.
    if (gate.open)
        return;
    // Whoever opens the gate (release, or the server stopping) takes the request off
    // the main loop's held work.
    ++gate.waiting;
    platform::RunLoop::main().holdExternalWork();
    auto round = gate.releases;
    // The round taken here means only a release made after this request began waiting can free it.
    m_changed.wait(lock, [&] { return gate.releases != round || m_stopping; });
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> LoopbackServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

bool LoopbackServer::waitForRequestTo(const std::string& path, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The predicate also counts requests recorded before the call, until clearRequests removes
    // them.
    return m_changed.wait_for(lock, limit, [&] {
        return std::any_of(m_requests.begin(), m_requests.end(), [&](const RecordedRequest& r) { return r.path == path; });
    });
}

std::size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

RecordedRequest LoopbackServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    // With nothing recorded, this returns an empty RecordedRequest.
    return m_requests.empty() ? RecordedRequest {} : m_requests.back();
}

void LoopbackServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    // Only the record is cleared; handlers, the default reply and the gates stay as they are.
    m_requests.clear();
}

}
