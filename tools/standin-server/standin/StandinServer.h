#pragma once

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/GuardedHttpServer.h"
#include "tools/standin-server/standin/MallSite.h"
#include "tools/standin-server/standin/ServerOptions.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace standin {

// The local stand-in for the app's server: every action of the app's
// protocol at /app188/<action>.kvel, plus three endpoints under /standin/
// that play the SMS service's side (send a code, read the live code, check
// a code), the points mall's sample site under /standin/mall/ and the sample
// data's pictures under /standin/img/. Addresses in replies name the port the
// server runs on.
//
// A request that is not a well-formed form with a sound frame is refused
// with HTTP 400 and {"result": 10099, "msg": ...}; an unknown action with
// 404 and 10098; an action for an account that this device has not logged
// in to with 403 and 10097. Refused requests change nothing, and each is
// logged with its reason. Slow and idle clients are held to options.limits.
class StandinServer {
public:
    // Reads nothing yet: start() binds the port first, then reads the seed data and opens
    // the database, so that a port in use leaves no data folder behind.
    explicit StandinServer(ServerOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot be bound.
    // Throws std::runtime_error when the seed data or the database cannot be read.
    bool start();
    // Returns promptly whatever the clients do: open connections are dropped.
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" once started: the sample data's addresses in replies use it.
    const std::string& baseAddress() const { return m_backend->baseAddress(); }

private:
    void handleAction(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void runAction(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void handleSmsSend(const std::string& body, httplib::Response& response);
    void handleSmsCode(const httplib::Request& request, httplib::Response& response);
    void handleSmsVerify(const std::string& body, httplib::Response& response);
    void log(const std::string& line);

    ServerOptions m_options;
    std::mutex m_logMutex;
    GuardedHttpServer m_http;
    std::unique_ptr<Backend> m_backend;
    ActionTable m_actions;
    std::unique_ptr<MallSite> m_mall;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port { 0 };
};

}
