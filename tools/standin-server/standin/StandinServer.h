#pragma once

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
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
// in to with 403 and 10097. Refused requests change nothing.
class StandinServer {
public:
    // Throws std::runtime_error when the seed data or the database cannot be read.
    explicit StandinServer(ServerOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot be bound.
    bool start();
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" once started: the sample data's addresses in replies use it.
    const std::string& baseAddress() const { return m_backend->baseAddress(); }

    static constexpr size_t maxBodyBytes = 128 * 1024;

private:
    void handleAction(const httplib::Request& request, httplib::Response& response);
    void runAction(const httplib::Request& request, httplib::Response& response);
    void handleSmsSend(const httplib::Request& request, httplib::Response& response);
    void handleSmsCode(const httplib::Request& request, httplib::Response& response);
    void handleSmsVerify(const httplib::Request& request, httplib::Response& response);
    void log(const std::string& line);

    std::unique_ptr<Backend> m_backend;
    ActionTable m_actions;
    MallSite m_mall;
    httplib::Server m_http;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port { 0 };
    std::mutex m_logMutex;
};

}
