#include "tests/ui/UITest.h"

#include "platform/ui/WebView.h"
#include "tests/support/RawHttpServer.h"

#include <atomic>

using namespace platform;
using namespace std::chrono_literals;
using testing_support::RawHttpServer;

namespace {

// How long the server gives the client to close the connection once the page is no
// longer wanted; far beyond the milliseconds a cancel takes.
constexpr auto closeBound = 10s;

// A large page of which the server sends the first piece at once, then holds the rest
// until the client closes the connection or the bound passes.
class SlowPage {
public:
    std::string url() const { return server.url("/long"); }
    bool started() const { return m_started.load() > 0; }
    bool ended() const { return m_closed.load() + m_kept.load() > 0; }
    bool closedByTheClient() const { return m_closed.load() == 1 && m_kept.load() == 0; }

private:
    std::atomic<int> m_started { 0 };
    std::atomic<int> m_closed { 0 };
    std::atomic<int> m_kept { 0 };
    RawHttpServer server { [this](RawHttpServer::Connection& connection) {
        const std::size_t pageBytes = 15u << 20;
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(pageBytes) + "\r\n\r\n";
        connection.write(head + "<title>long</title>" + std::string(64 << 10, 'x'));
        ++m_started;
        ++(connection.waitForClose(closeBound) ? m_closed : m_kept);
    } };
};

class WebViewDownloadTest : public UITest { };

}

// A page no longer wanted stops arriving: stopLoading, a newer load and the view's going
// each close its connection, so that the rest of a large page is never fetched.
TEST_F(WebViewDownloadTest, APageNoLongerWantedStopsArriving)
{
    enum class Then { Stop, LoadAnother, Go };
    static const struct {
        const char* what;
        Then then;
    } cases[] = {
        { "stopLoading", Then::Stop },
        { "a newer load", Then::LoadAnother },
        { "the view's going", Then::Go },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlowPage page;
        auto web = std::make_shared<WebView>(Rect { 0, 64, 320, 504 });
        window->addSubview(web);
        web->loadRequest(URLRequest { page.url() });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return page.started(); }, 20s));
        EXPECT_TRUE(web->isLoading());
        switch (c.then) {
        case Then::Stop:
            web->stopLoading();
            EXPECT_FALSE(web->isLoading());
            break;
        case Then::LoadAnother:
            web->loadHTMLString("<title>next</title>");
            break;
        case Then::Go:
            web->removeFromSuperview();
            web.reset();
            break;
        }
        // The server tells when the connection closed, or that the bound passed.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return page.ended(); }, closeBound + 20s));
        EXPECT_TRUE(page.closedByTheClient());
        runUntilIdle();
        if (web) {
            EXPECT_FALSE(web->isLoading());
            EXPECT_EQ(web->request().url, c.then == Then::LoadAnother ? "about:blank" : "");
        }
    }
}
