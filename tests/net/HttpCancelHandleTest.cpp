#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "tests/support/RawHttpServer.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;
using testing_support::RawHttpServer;

namespace {

// Starts a GET whose result is handed back on the main loop, as the web view's are.
HttpCancelHandle fetch(const std::string& url, std::unique_ptr<HttpTransfer>& result)
{
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->get = true;
    RunLoop::main().beginExternalWork();
    return HttpTransport::shared().start(std::move(transfer), [&result](std::unique_ptr<HttpTransfer> done) {
        std::shared_ptr<HttpTransfer> handed(std::move(done));
        RunLoop::main().postAndEndExternalWork([&result, handed] { result = std::make_unique<HttpTransfer>(std::move(*handed)); });
    });
}

}

TEST(HttpCancelHandle, EndsItsTransferAndClosesItsConnection)
{
    std::atomic<int> answered { 0 };
    std::atomic<int> closed { 0 };
    std::atomic<int> kept { 0 };
    RawHttpServer server([&](RawHttpServer::Connection& connection) {
        if (connection.requestLine().rfind("GET /held ", 0) != 0) {
            connection.write(RawHttpServer::reply(200, "text/plain", "done"));
            return;
        }
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nbegun");
        ++answered;
        ++(connection.waitForClose(10s) ? closed : kept);
    });

    std::unique_ptr<HttpTransfer> held;
    HttpCancelHandle handle = fetch(server.url("/held"), held);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered.load() == 1; }, 20s));
    handle.cancel();
    handle.cancel(); // as often as wanted
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return closed + kept == 1; }, 30s));
    EXPECT_EQ(closed.load(), 1);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->outcome, HttpTransfer::Outcome::Cancelled);

    // Kept after its transfer has finished, a handle cancels nothing, and the transport
    // goes on with other transfers.
    handle.cancel();
    std::unique_ptr<HttpTransfer> next;
    HttpCancelHandle later = fetch(server.url("/next"), next);
    RunLoop::main().runUntilIdle();
    later.cancel();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->outcome, HttpTransfer::Outcome::Completed);
    EXPECT_EQ(next->reply, "done");
    HttpCancelHandle().cancel(); // an empty handle
}
