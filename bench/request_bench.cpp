// Sends N requests through BaseRequest to a loopback server, one after another, and the
// same N as plain libcurl form POSTs, and prints the times and their ratio. The request
// sender should cost no more than 1.2 times the plain POST.
//
// Two plain POSTs are timed: one easy handle made per request (what "a client per call"
// costs without a shared transport) and one handle reused for all (the floor: no thread
// hand-over, no decoding, a kept-alive connection). The server is a bare keep-alive
// responder, so that a general server's routing and reply compression do not hide the
// client's own cost.
//
// Usage: request_bench [N]   (default 2000)

#include "bench/BenchHome.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "server/BaseRequest.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

class BareServer {
public:
    BareServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, SOMAXCONN);
        socklen_t size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~BareServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        // Clients keep their connections open for reuse; end them from this side.
        for (int fd : m_descriptors)
            ::shutdown(fd, SHUT_RDWR);
        for (auto& t : m_connections)
            t.join();
        for (int fd : m_descriptors)
            ::close(fd);
    }
    int port() const { return m_port; }

private:
    void acceptLoop()
    {
        for (;;) {
            int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            m_descriptors.push_back(fd);
            m_connections.emplace_back([fd] { serve(fd); });
        }
    }

    static void serve(int fd)
    {
        static const std::string body = R"({"result":10000,"info":{"account":"13800000000","lijin":12.5}})";
        static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
            + "\r\nConnection: keep-alive\r\n\r\n" + body;
        std::string buffer;
        char chunk[8192];
        for (;;) {
            auto end = buffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                auto at = buffer.find("Content-Length:");
                if (at == std::string::npos)
                    at = buffer.find("content-length:");
                if (at != std::string::npos && at < end)
                    length = std::strtoul(buffer.c_str() + at + 15, nullptr, 10);
                if (buffer.size() >= end + 4 + length) {
                    buffer.erase(0, end + 4 + length);
                    if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                        break;
                    continue;
                }
            }
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    int m_listener { -1 };
    int m_port { 0 };
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
    std::vector<int> m_descriptors;
};

std::size_t keep(char* data, std::size_t size, std::size_t count, void* sink)
{
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

double timeBaseRequests(int n, const Value& fields)
{
    int failures = 0;
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        bool done = false;
        BaseRequest::requestWithString("login", fields, [&](OptionalValue value) {
            done = true;
            failures += value ? 0 : 1;
        });
        RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(30));
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failures)
        std::fprintf(stderr, "%d requests through BaseRequest failed\n", failures);
    return seconds;
}

double timePlainPosts(int n, const std::string& url, const std::string& body, bool handlePerRequest)
{
    std::string sink;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    auto make = [&] {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
        return easy;
    };
    int failures = 0;
    auto start = Clock::now();
    CURL* easy = handlePerRequest ? nullptr : make();
    for (int i = 0; i < n; ++i) {
        if (handlePerRequest)
            easy = make();
        sink.clear();
        if (curl_easy_perform(easy) != CURLE_OK)
            ++failures;
        if (handlePerRequest)
            curl_easy_cleanup(easy);
    }
    if (!handlePerRequest)
        curl_easy_cleanup(easy);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    curl_slist_free_all(headers);
    if (failures)
        std::fprintf(stderr, "%d plain posts failed\n", failures);
    return seconds;
}

}

int main(int argc, char** argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (n <= 0)
        n = 2000;

    BenchHome home("tallowick-bench");
    if (home.root().empty())
        return 1;
    auto& env = AppEnvironment::shared();

    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
        BareServer server;
        std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/app188/";
        env.setServerBaseURL(base);

        Value fields { { "account", "13800000000" }, { "password", "secret pass" } };
        // The plain posts carry a body of the same size and shape as the sender's.
        Value framed = fields;
        framed["uuid"] = "0f8fad5b-d9cb-469f-a165-70867728950e";
        framed["v"] = env.bundle().shortVersion;
        framed["t"] = "20260305140709";
        framed["c"] = "apple";
        framed["h"] = "1D226ABEDCAF9CBBCFE0D5E7A1E14410";
        std::string body = HttpClient::formBody(framed);

        // Warm both paths: the identifier is made, connections opened, caches filled.
        timeBaseRequests(50, fields);
        timePlainPosts(50, base + "login.kvel", body, false);

        // Interleaved rounds, so that a busy machine slows all alike; the best round counts.
        const int rounds = 5;
        const int each = std::max(1, n / rounds);
        double sender = 1e9, fresh = 1e9, reused = 1e9;
        for (int r = 0; r < rounds; ++r) {
            sender = std::min(sender, timeBaseRequests(each, fields));
            fresh = std::min(fresh, timePlainPosts(each, base + "login.kvel", body, true));
            reused = std::min(reused, timePlainPosts(each, base + "login.kvel", body, false));
        }
        auto us = [&](double seconds) { return seconds / each * 1e6; };
        std::printf("requests: %d per round, one after another, best of %d rounds\n", each, rounds);
        std::printf("BaseRequest:                         %8.1f us each\n", us(sender));
        std::printf("plain libcurl POST, handle per call: %8.1f us each   ratio %.2fx\n", us(fresh), sender / fresh);
        std::printf("plain libcurl POST, one handle:      %8.1f us each   ratio %.2fx\n", us(reused), sender / reused);
        std::printf("target: BaseRequest at most 1.20x the plain POST\n");
    }
    return 0;
}
