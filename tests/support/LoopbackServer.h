#pragma once

#include "platform/foundation/Values.h"

#include <atomic>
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
    ScriptedReply(int code = 200, std::string type = "application/json", std::string text = "{}")
        : status(code), contentType(std::move(type)), body(std::move(text))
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
    // Keeps the answer until the test calls release(gateName) (the path when no gate is
    // named) or the server stops. While it waits at the gate the request is held work of
    // the main loop: runUntilIdle returns once it has reached the gate and everything
    // else is done, so the test acts knowing the answer has not come; after release,
    // runUntilIdle waits for the answer again. Scripting a held reply (reply() or
    // setDefaultReply()) closes its gate again. The gate counts against this process's
    // main loop, so it is for requests of the app under test in this process; a reply
    // that another process waits for, or that should simply never come, is unanswered().
    ScriptedReply heldUntilReleased(std::string gateName = {}) const
    {
        auto copy = *this;
        copy.held = true;
        copy.gate = std::move(gateName);
        return copy;
    }
    // Never answers while the server runs: only the client's time-out ends the request,
    // and the main loop waits for that as for any answer.
    static ScriptedReply unanswered()
    {
        ScriptedReply reply;
        reply.silent = true;
        return reply;
    }

    int status;
    std::string contentType; // empty: no Content-Type of our own
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // e.g. Set-Cookie
    bool held { false };
    std::string gate; // empty: the request's path
    bool silent { false };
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
    // Opens a gate: the held replies waiting at it go now, and any that come later pass
    // until a held reply is scripted for it again.
    void release(const std::string& gate);
    // How many requests wait at the gate now.
    std::size_t heldAt(const std::string& gate) const;

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    std::vector<RecordedRequest> requestsToAction(const std::string& action) const { return requestsTo(actionPath(action)); }
    // Waits, in real time and at most the limit, until a request to the path has come:
    // for requests that another process makes, which no main loop here waits for.
    bool waitForRequestTo(const std::string& path, std::chrono::milliseconds limit);
    std::size_t requestCount() const;
    RecordedRequest lastRequest() const;
    void clearRequests();

private:
    ScriptedReply scriptFor(const RecordedRequest& request);
    void waitFor(const std::string& path, const ScriptedReply& reply);
    static std::string gateOf(const std::string& path, const ScriptedReply& reply) { return reply.gate.empty() ? path : reply.gate; }

    struct Gate {
        bool open { false };
        std::size_t waiting { 0 }; // each counted as held work of the main loop
        std::size_t releases { 0 };
    };
    // Lets go every request waiting at the gate (m_mutex held).
    void letGo(Gate& gate);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port { 0 };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping { false };
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::function<ScriptedReply(const RecordedRequest&)>> m_handlers;
    std::map<std::string, Gate> m_gates;
    ScriptedReply m_default;
};

}
