#include "tests/standin/RawConnection.h"
#include "tests/standin/StandinFixture.h"
#include "tests/support/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Clients that stop halfway and hold on, as a slow or hostile client does.
const struct {
    const char* name;
    const char* sends;
} holders[] = {
    { "an idle connection", "" },
    { "a request line cut short", "POST /app188/getConfig.kvel HTT" },
    { "a head cut short", "POST /app188/getConfig.kvel HTTP/1.1\r\nHost: 127.0.0.1\r\n" },
    { "a body short of its length", "POST /app188/getConfig.kvel HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nuuid=" },
};

// `rounds` connections of each kind of holder, in the order of the table, each holding on
// after what it sent; empty when one could not send.
std::vector<std::unique_ptr<RawConnection>> holdConnections(int port, int rounds)
{
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& holder : holders) {
            held.push_back(std::make_unique<RawConnection>(port));
            if (!held.back()->send(holder.sends))
                return {};
        }
    }
    return held;
}

}

class SlowClients : public StandinFixture {
protected:
    // Restarts the server with these limits for idle connections and for requests, and
    // a connection's time for requests long enough for one of each.
    void restartWithLimits(std::chrono::milliseconds idle, std::chrono::milliseconds request)
    {
        standin::ServerOptions options = testOptions();
        options.limits.idle = idle;
        options.limits.request = request;
        options.limits.connection = idle + request;
        restartWith(options);
    }
};

// Held connections take a worker each, yet many more of them than any fixed pool of
// workers would have (64; the HTTP layer's own pool has 8) leave the server answering
// everybody else at once: no connection waits for a worker behind them. The other
// requests are answered while every held connection is still held, neither answered nor
// closed.
TEST_F(SlowClients, HeldConnectionsLeaveTheOthersAnswered)
{
    // Far beyond the test's length, so that no held connection is let go before the end.
    restartWithLimits(1h, 1h);

    constexpr int rounds = 16;
    auto held = holdConnections(m_server->port(), rounds);
    ASSERT_EQ(held.size(), rounds * std::size(holders));
    ASSERT_LT(held.size() + 2, standin::HttpLimits().connections);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(post("getConfig", {}, device(1)).result(), 10000);
    EXPECT_FALSE(smsCode("13900000020").empty());

    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i]->untouched()) << holders[i % std::size(holders)].name;
}

// Up to the limit of connections, each is served from its accept; one beyond it is
// answered 503 and closed at once, and logged, and the held ones are left as they were.
TEST_F(SlowClients, AConnectionBeyondTheLimitIsRefusedAtOnce)
{
    standin::ServerOptions options = testOptions();
    options.limits.idle = 1h;
    options.limits.request = 1h;
    options.limits.connection = 2h;
    options.limits.connections = 2 * std::size(holders);
    restartWith(options);

    auto held = holdConnections(m_server->port(), 2);
    ASSERT_EQ(held.size(), options.limits.connections);
    RawConnection oneTooMany(m_server->port());
    ASSERT_TRUE(oneTooMany.readUntilClosed(30s));
    EXPECT_EQ(oneTooMany.status(), 503);
    EXPECT_NE(oneTooMany.received().find("\"result\":10099"), std::string::npos) << oneTooMany.received();
    EXPECT_NE(loggedLine("from 127.0.0.1: 503 " + std::to_string(held.size()) + " connections open"), "");

    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i]->untouched()) << holders[i % std::size(holders)].name;
}

// Whatever its pace, a request not complete within its limit is dropped, and a connection
// that brings no request is closed after the idle limit: a client sending a header line
// at a time keeps it no longer than one that sends nothing more.
TEST_F(SlowClients, SlowRequestsAreDroppedAtTheirLimit)
{
    restartWithLimits(1s, 1s);

    auto held = holdConnections(m_server->port(), 1);
    ASSERT_EQ(held.size(), std::size(holders));

    // A header line whenever the server has not closed the connection for a tenth of a
    // second: far more lines, and far longer, than the limit allows.
    RawConnection trickling(m_server->port());
    ASSERT_TRUE(trickling.send("POST /app188/getConfig.kvel HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    bool dropped = false;
    for (int line = 0; line < 600 && !dropped; ++line)
        dropped = !trickling.send("X-Line: " + std::to_string(line) + "\r\n") || trickling.readUntilClosed(100ms);
    EXPECT_TRUE(dropped) << "a header line every tenth of a second kept the request open for a minute";

    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(held[i]->readUntilClosed(60s)) << holders[i].name;
    // Once its request line has come a request cut off is answered before the close.
    EXPECT_EQ(held[1]->status(), 0);
    EXPECT_EQ(held[2]->status(), 400);
    EXPECT_EQ(held[3]->status(), 400);
    EXPECT_NE(loggedLine("refused POST /app188/getConfig.kvel from 127.0.0.1: 400 request not complete within 1 s"), "");
    EXPECT_NE(loggedLine("dropped a request from 127.0.0.1: request not complete within 1 s"), "");

    EXPECT_EQ(post("getConfig", {}, device(1)).result(), 10000);
}

// However steadily a client keeps sending requests on one connection, each well within
// the request limit and never leaving it idle, the connection takes requests for its time
// only: the reply that ends it says so, and the client opens a new one for the next.
TEST_F(SlowClients, AConnectionTakesRequestsForItsTimeOnly)
{
    standin::ServerOptions options = testOptions();
    options.limits.idle = 500ms;
    options.limits.request = 1h;
    options.limits.connection = 1s;
    options.limits.requestsPerConnection = 1000;
    restartWith(options);

    // A header line whenever the server has not closed the connection for a fiftieth of a
    // second, and each request's end sent with the next one's request line.
    const std::string requestLine = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    RawConnection trickling(m_server->port());
    ASSERT_TRUE(trickling.send(requestLine));
    bool closed = false;
    bool announced = false;
    for (int request = 0; request < 200 && !closed && !announced; ++request) {
        for (int line = 0; line < 5 && !closed; ++line)
            closed = !trickling.send("X-Line: " + std::to_string(line) + "\r\n") || trickling.readUntilClosed(20ms);
        closed = closed || !trickling.send("\r\n" + requestLine) || !trickling.readUntil("</html>", 30s);
        announced = trickling.received().find("\r\nConnection: close\r\n") != std::string::npos;
        trickling.forgetReceived();
    }
    EXPECT_TRUE(announced) << (closed ? "closed without a word" : "200 requests over 20 s on one connection");
    EXPECT_TRUE(trickling.readUntilClosed(30s));
}

// A reply's write limit runs from its first byte: a client that takes a little of it now
// and then gets no longer than one that takes nothing, and the rest is dropped.
TEST_F(SlowClients, AReplyMustBeTakenWithinTheWriteLimit)
{
    namespace fs = std::filesystem;
    constexpr size_t pictureBytes = 8 * 1024 * 1024;
    standin::ServerOptions options = testOptions();
    options.limits.write = 300ms;
    options.seedDir = m_dataDir / "seed";
    fs::copy(standin::ServerOptions().seedDir, options.seedDir, fs::copy_options::recursive);
    std::ofstream(options.seedDir / "img" / "large.png", std::ios::binary) << std::string(pictureBytes, 'p');
    restartWith(options);

    // 64 KiB every hundredth of a second: the whole would take more than a second.
    RawConnection slow(m_server->port(), 64 * 1024);
    ASSERT_TRUE(slow.send("GET /standin/img/large.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(slow.readUntil("\r\n\r\n", 30s));
    // A next request, which the server does not read while it writes: the connection's
    // close resets it, so that the client need not read what the kernel holds of the
    // reply first to see it.
    ASSERT_TRUE(slow.send("GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(slow.readSlowlyUntilClosed(64 * 1024, 10ms, 60s));
    EXPECT_EQ(slow.status(), 200);
    EXPECT_LT(slow.received().size(), pictureBytes);
}

// A connection for which no thread can be made is answered 503 and closed, and logged,
// and counts for nothing: once threads can be made again, the next is served.
TEST_F(SlowClients, AConnectionWithoutAThreadIsRefusedAndClosed)
{
    auto threadsLeft = std::make_shared<std::atomic<int>>(1);
    standin::ServerOptions options = testOptions();
    options.limits.idle = 1h;
    options.limits.request = 1h;
    options.limits.connection = 2h;
    options.limits.connections = 2;
    options.makeWorkerThread = [threadsLeft](std::function<void()> body) {
        if (threadsLeft->fetch_sub(1) <= 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no thread");
        return std::thread(std::move(body));
    };
    restartWith(options);

    // Holds the one worker there is, so that the next connection needs a thread of its own.
    RawConnection holder(m_server->port());
    ASSERT_TRUE(holder.send(holders[2].sends));
    RawConnection refused(m_server->port());
    ASSERT_TRUE(refused.readUntilClosed(30s));
    EXPECT_EQ(refused.status(), 503);
    EXPECT_NE(loggedLine("from 127.0.0.1: 503 no thread for the connection: no thread"), "");

    *threadsLeft = 1;
    EXPECT_EQ(post("getConfig", {}, device(1)).result(), 10000);
    EXPECT_TRUE(holder.untouched());
}

// The server ends a connection while its client has not closed its side yet, and the
// client opens the next at once: at the limit of connections, it is served, not refused.
TEST_F(SlowClients, AClientReconnectingAtTheLimitIsServed)
{
    standin::ServerOptions options = testOptions();
    options.limits.connections = 1;
    restartWith(options);

    const std::string request = "GET /standin/web/ad301.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    RawConnection first(m_server->port());
    ASSERT_TRUE(first.send(request));
    ASSERT_TRUE(first.readUntilClosed(30s));
    EXPECT_EQ(first.status(), 200);
    RawConnection second(m_server->port());
    ASSERT_TRUE(second.send(request));
    ASSERT_TRUE(second.readUntilClosed(30s));
    EXPECT_EQ(second.status(), 200) << second.received().substr(0, 200);
}

// SIGTERM ends the command at once, even while clients hold connections open and keep
// adding a header line at a time to requests that never end.
TEST(StandinCommand, AStopSignalEndsItWithSlowClientsAttached)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path root = pattern;
    {
        testing_support::ChildProcess server({ TALLOWICK_STANDIN_BINARY, "--port", "0", "--data-dir", (root / "data").string(), "--quiet" });
        auto serving = server.waitForLinesStarting("[standin] serving http://127.0.0.1:", 1);
        ASSERT_EQ(serving.size(), 1u) << server.output() << server.errors();
        int port = std::atoi(serving[0].c_str());

        auto held = holdConnections(port, 3);
        ASSERT_EQ(held.size(), 3 * std::size(holders));
        // Answered after the held connections were taken: they are being served now.
        auto page = httplib::Client("127.0.0.1", port).Get("/standin/mall/index");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);

        server.signal(SIGTERM);
        std::optional<int> status;
        for (int line = 0; line < 100 && !status; ++line) {
            for (size_t i = 2; i < held.size(); i += std::size(holders))
                held[i]->send("X-Line: " + std::to_string(line) + "\r\n");
            status = server.waitForExit(100ms);
        }
        ASSERT_TRUE(status) << "still running 10 s after SIGTERM";
        EXPECT_EQ(*status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
