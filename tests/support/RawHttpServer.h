#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// An HTTP server on 127.0.0.1 at a free port that hands each connection, once its
// request has come, to the test's function, on a thread of its own: for what
// LoopbackServer does not do, such as a proxy's requests (absolute-form targets), a reset
// connection, a page sent in pieces, and for seeing the client close a connection.
class RawHttpServer {
public:
    class Connection {
    public:
        // The request as it came: the head, then the body its Content-Length gives.
        const std::string& request() const { return m_request; }
        // "GET http://host/path HTTP/1.1", without the line's end.
        std::string requestLine() const;
        // False once the client has closed the connection.
        bool write(std::string_view bytes);
        // Ends the connection, once the handler returns, with a reset instead of a close.
        void reset();
        // Waits at most the limit for the client to close the connection (anything it
        // sends meanwhile is read and dropped); false when it has not.
        bool waitForClose(std::chrono::milliseconds limit);

    private:
        friend class RawHttpServer;
        bool readRequest();
        int m_socket { -1 };
        std::string m_request;
    };
    using Handler = std::function<void(Connection&)>;

    explicit RawHttpServer(Handler handler);
    // Shuts every connection down (a handler waiting for a close sees one) and waits for
    // the handlers to return.
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;
    // "127.0.0.1:<port>"
    std::string address() const;
    // The request lines of the requests that came, in order.
    std::vector<std::string> requestLines() const;

    // A whole reply with a body, for handlers that answer at once.
    static std::string reply(int status, const std::string& contentType, const std::string& body);

private:
    void acceptLoop();

    Handler m_handler;
    int m_listener { -1 };
    int m_port { 0 };
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    bool m_stopping { false };
    std::vector<std::string> m_requestLines;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_workers;
};

}
