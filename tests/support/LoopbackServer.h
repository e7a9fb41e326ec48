#pragma once

#include "platform/foundation/Values.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

// One request as it reached the server.
struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string target; // as sent, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // The body read as a form, in wire order, names and values percent-decoded.
    std::vector<std::pair<std::string, std::string>> formPairs() const;
    std::map<std::string, std::string> form() const;
    // The names of the form's pairs in wire order.
    std::vector<std::string> formKeys() const;
};

// What the server answers for a path.
struct ScriptedReply {
    ScriptedReply(int status = 200, std::string contentType = "application/json", std::string body = "{}")
        : status(status), contentType(std::move(contentType)), body(std::move(body))
    {
    }
    // A 200 answer with this JSON text, as written.
    static ScriptedReply json(std::string body) { return { 200, "application/json", std::move(body) }; }
    // A 200 answer with this value as JSON.
    static ScriptedReply jsonOf(const platform::Value& body) { return json(body.dump()); }
    // A server error: 500 with this plain text.
    static ScriptedReply failure(std::string body = {}) { return { 500, "text/plain", std::move(body) }; }
    ScriptedReply withHeader(std::string name, std::string value) const
    {
        auto copy = *this;
        copy.headers.emplace_back(std::move(name), std::move(value));
        return copy;
    }
    ScriptedReply withDelay(std::chrono::milliseconds wait) const
    {
        auto copy = *this;
        copy.delay = wait;
        return copy;
    }
    ScriptedReply heldUntilReleased() const
    {
        auto copy = *this;
        copy.held = true;
        return copy;
    }

    int status;
    std::string contentType; // empty: no Content-Type of our own
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // e.g. Set-Cookie
    // Waits this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay { 0 };
    // Holds the answer until release(path) or the server stops.
    bool held { false };
};

// A real HTTP server on 127.0.0.1 at a free port, run on its own threads for the life of
// the object. It records every request and answers by a script per path; unscripted
// paths get the default reply.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;
    // The app server's base URL on this server ("http://127.0.0.1:<port>/app188/").
    std::string appBaseURL() const;
    // Points the app's server base URL here.
    void useAsAppServer() const;
    // The path an app action is posted to.
    static std::string actionPath(const std::string& action);

    void reply(const std::string& path, ScriptedReply reply);
    void replyToAction(const std::string& action, ScriptedReply reply) { this->reply(actionPath(action), std::move(reply)); }
    // Answers the path by a function of the request (run on a server thread).
    void handle(const std::string& path, std::function<ScriptedReply(const RecordedRequest&)> handler);
    void setDefaultReply(ScriptedReply reply);
    // Lets the held replies of a path go (those waiting now and any that come later).
    void release(const std::string& path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    std::vector<RecordedRequest> requestsToAction(const std::string& action) const { return requestsTo(actionPath(action)); }
    std::size_t requestCount() const;
    RecordedRequest lastRequest() const;
    void clearRequests();

private:
    ScriptedReply scriptFor(const RecordedRequest& request);
    void waitFor(const std::string& path, const ScriptedReply& reply);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port { 0 };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping { false };
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::function<ScriptedReply(const RecordedRequest&)>> m_handlers;
    std::map<std::string, bool> m_released;
    ScriptedReply m_default;
};

}
