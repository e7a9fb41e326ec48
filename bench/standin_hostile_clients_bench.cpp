// The stand-in command against two kinds of hostile client on loopback, with its figures:
//
// - fat heads: 256 connections (the stand-in's cap) each send a request line and then
//   header lines, and never end the head: 52 000 lines `a:b` (260 000 bytes, just inside
//   the limit on a whole request), then as much as a head may hold, 99 lines of 650
//   bytes. Prints the stand-in's resident memory before, at most while they are held,
//   and once they have closed. The stand-in should grow by less than 200 MB and come
//   back to near its start.
// - a trickling client: kept-alive requests, each sent a header line at a time over
//   4.4 s (inside the 5 s request limit), one after another on one connection. Prints how
//   long the stand-in lets it hold its worker; it should be no more than 30 s.
//
// The stand-in runs as its own process (the command as users start it), so that its
// memory is its own. Every connection is on loopback, and each part ends within its
// bound: the heads within a minute, the trickle at the cap given.
//
// Usage: standin_hostile_clients_bench [--binary PATH] [--trickle-cap SECONDS]   (default 120)

#include "bench/BenchHome.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int fatHeads = 256;
constexpr int shortLinesPerHead = 52'000;
constexpr auto trickleLinePause = 400ms;
constexpr int trickleLines = 11;

int freePort()
{
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

int connectTo(int port)
{
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Resident memory of the process in MB: "VmRSS" now, "VmHWM" at its peak.
double memoryMb(int pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    }
    return -1;
}

// The stand-in command on `port`, its output dropped; -1 when it cannot be started.
int startStandin(const std::string& binary, int port, const std::string& dataDir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string portText = std::to_string(port);
    std::vector<char*> arguments { const_cast<char*>(binary.c_str()), const_cast<char*>("--port"), portText.data(),
        const_cast<char*>("--data-dir"), const_cast<char*>(dataDir.c_str()), const_cast<char*>("--quiet"), nullptr };
    pid_t pid = -1;
    int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    for (auto deadline = Clock::now() + 10s; Clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        int probe = connectTo(port);
        if (probe >= 0) {
            ::close(probe);
            return pid;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Sends what is left of `bytes` from `sent` without blocking; false once the stand-in has
// closed the connection.
bool sendSome(int socket, const std::string& bytes, size_t& sent)
{
    ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (done > 0)
        sent += static_cast<size_t>(done);
    return done > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// 256 connections each send `head` and never end it: the stand-in's memory before, at
// most while they are held and once they have closed, and how many were answered 431.
void fatHeadsPart(int pid, int port, const char* shape, const std::string& head)
{
    double before = memoryMb(pid, "VmRSS");
    std::vector<int> sockets;
    std::vector<size_t> sent(fatHeads, 0);
    std::vector<bool> open(fatHeads, true);
    for (int i = 0; i < fatHeads; ++i)
        sockets.push_back(connectTo(port));
    // Round after round, each connection sends what its socket takes, until every head is
    // out or the stand-in has closed the connection.
    auto deadline = Clock::now() + 30s;
    for (bool pending = true; pending && Clock::now() < deadline;) {
        pending = false;
        for (int i = 0; i < fatHeads; ++i) {
            if (!open[i] || sent[i] == head.size())
                continue;
            open[i] = sockets[i] >= 0 && sendSome(sockets[i], head, sent[i]);
            pending = pending || (open[i] && sent[i] < head.size());
        }
        if (pending)
            std::this_thread::sleep_for(1ms);
    }
    // Held past the stand-in's 5 s request limit, by which it has read or dropped them all.
    double held = 0;
    for (auto until = Clock::now() + 6s; Clock::now() < until; std::this_thread::sleep_for(100ms))
        held = std::max(held, memoryMb(pid, "VmRSS"));
    int refused = 0;
    for (int socket : sockets) {
        char status[13] = {};
        if (socket >= 0 && ::recv(socket, status, 12, MSG_DONTWAIT) == 12 && std::string(status) == "HTTP/1.1 431")
            ++refused;
        if (socket >= 0)
            ::close(socket);
    }
    // The stand-in lets each connection go within moments; what it keeps after is settled
    // well within two seconds.
    std::this_thread::sleep_for(2s);
    double after = memoryMb(pid, "VmRSS");
    std::printf("fat heads, %s: %d connections, %d answered 431\n", shape, fatHeads, refused);
    std::printf("  stand-in memory: %.1f MB before, %.1f MB at most while held (+%.1f MB), %.1f MB after they closed\n", before, held,
        held - before, after);
}

void tricklePart(int port, std::chrono::seconds cap)
{
    int socket = connectTo(port);
    auto start = Clock::now();
    auto capAt = start + cap;
    int replies = 0;
    bool closed = false;
    while (!closed && Clock::now() < capAt) {
        std::string request = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        closed = ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) <= 0;
        for (int line = 0; line < trickleLines && !closed && Clock::now() < capAt; ++line) {
            std::this_thread::sleep_for(trickleLinePause);
            std::string header = "X-Line: " + std::to_string(line) + "\r\n";
            closed = ::send(socket, header.data(), header.size(), MSG_NOSIGNAL) <= 0;
        }
        if (closed || Clock::now() >= capAt || ::send(socket, "\r\n", 2, MSG_NOSIGNAL) <= 0)
            break;
        // The reply, up to the end of the page; or the close.
        std::string received;
        while (received.find("</html>") == std::string::npos) {
            pollfd wait { socket, POLLIN, 0 };
            char buffer[4096];
            ssize_t got = ::poll(&wait, 1, 10'000) > 0 ? ::recv(socket, buffer, sizeof buffer, 0) : 0;
            if (got <= 0) {
                closed = true;
                break;
            }
            received.append(buffer, static_cast<size_t>(got));
        }
        if (!closed)
            ++replies;
        // A reply that says so ends the connection: the next read sees the close.
        if (received.find("Connection: close") != std::string::npos) {
            char byte;
            pollfd wait { socket, POLLIN, 0 };
            closed = ::poll(&wait, 1, 10'000) > 0 && ::recv(socket, &byte, 1, 0) <= 0;
        }
    }
    double held = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(socket);
    std::printf("trickling client: requests of %d header lines %lld ms apart, kept alive\n", trickleLines,
        static_cast<long long>(trickleLinePause.count()));
    if (closed)
        std::printf("  held its worker for %.1f s, %d replies, before the stand-in closed the connection\n", held, replies);
    else
        std::printf("  still held its worker at the cap of %.0f s, after %d replies\n", held, replies);
}

}

int main(int argc, char** argv)
{
    std::string binary = TALLOWICK_STANDIN_BINARY;
    std::chrono::seconds trickleCap { 120 };
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--binary")
            binary = argv[i + 1];
        else if (option == "--trickle-cap")
            trickleCap = std::chrono::seconds(std::atoi(argv[i + 1]));
    }
    BenchHome home("standin-hostile-bench");
    int port = freePort();
    int pid = home.root().empty() || port < 0 ? -1 : startStandin(binary, port, home.root() + "/data");
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", binary.c_str());
        return 1;
    }
    const std::string requestLine = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string shortLines = requestLine;
    for (int i = 0; i < shortLinesPerHead; ++i)
        shortLines += "a:b\r\n";
    fatHeadsPart(pid, port, "52 000 lines a:b", shortLines);
    // The most a head may hold without being cut off: 99 more lines, 64 KiB in all.
    std::string longLines = requestLine;
    for (int i = 0; i < 98; ++i)
        longLines += "X-Line: " + std::string(640, 'a') + "\r\n";
    fatHeadsPart(pid, port, "99 lines of 650 bytes", longLines);
    tricklePart(port, trickleCap);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 0;
}
