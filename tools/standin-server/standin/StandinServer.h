#pragma once

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/ConsoleLog.h"
#include "tools/standin-server/standin/DataFolderLock.h"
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
    // Reads nothing yet: start() binds the port first, so that a port in use leaves no
    // data folder behind.
    explicit StandinServer(ServerOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds, takes the data folder's lock, reads the sample data, opens the database and
    // serves on a thread of its own. False when any of them fails, before anything is
    // served; startProblem() says which, naming the address, folder or file and the cause.
    bool start();
    const std::string& startProblem() const { return m_startProblem; }
    // Returns promptly whatever the clients do: open connections are dropped. The
    // database is closed and the data folder let go.
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" once started: the sample data's addresses in replies use it.
    const std::string& baseAddress() const { return m_baseAddress; }

private:
    void handleAction(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void runAction(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void handleSmsSend(const std::string& body, httplib::Response& response);
    void handleSmsCode(const httplib::Request& request, httplib::Response& response);
    void handleSmsVerify(const std::string& body, httplib::Response& response);
    void log(const std::string& line);

    ServerOptions m_options;
    std::mutex m_logMutex;
    // Standard output, when the options name no other place for the lines.
    std::unique_ptr<ConsoleLog> m_console;
    GuardedHttpServer m_http;
    // Held for as long as the backend may touch the database: it goes after it.
    std::unique_ptr<DataFolderLock> m_folderLock;
    std::unique_ptr<Backend> m_backend;
    ActionTable m_actions;
    std::unique_ptr<MallSite> m_mall;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port { 0 };
    std::string m_startProblem;
    std::string m_baseAddress;
};

}
