#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/ProxyRoute.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ProxyEnvironment;
using testing_support::RawHttpServer;

namespace {

class ProxyRouteTest : public ::testing::Test {
protected:
    ProxyRouteTest() { server.setDefaultReply({ 200, "application/json", R"(["server"])" }); }

    // What came back for a form posted as the request sender posts it, and for a page
    // fetched as a web view or a picture is: the reply's text, or the failure.
    struct Fetched {
        std::string posted;
        std::string got;
    };
    Fetched fetch(const std::string& url)
    {
        Fetched out;
        HttpClient().postForm(url, Value { { "password", "secret" } }, [&](HttpResult result) {
            out.posted = result.ok() ? result.value->dump() : result.failureText();
        });
        auto transfer = std::make_unique<HttpTransfer>();
        transfer->url = url;
        transfer->get = true;
        RunLoop::main().beginExternalWork();
        HttpTransport::shared().start(std::move(transfer), [&](std::unique_ptr<HttpTransfer> done) {
            std::string text = done->outcome == HttpTransfer::Outcome::Completed ? done->reply : done->errorText;
            RunLoop::main().postAndEndExternalWork([&out, text] { out.got = text; });
        });
        RunLoop::main().runUntilIdle();
        return out;
    }

    testing_support::TempHome home;
    LoopbackServer server;
    // A proxy that answers every request itself, so that what it was given is seen to
    // come back from it; it sends "/to-this-machine" on to the loopback server.
    RawHttpServer proxy { [this](RawHttpServer::Connection& connection) {
        if (connection.requestLine().find("/to-this-machine ") != std::string::npos)
            connection.write("HTTP/1.1 302 Found\r\nLocation: " + server.url("/page") + "\r\nContent-Length: 0\r\n\r\n");
        else
            connection.write(RawHttpServer::reply(200, "application/json", R"(["proxy"])"));
    } };
    ProxyEnvironment environment;
};

}

// As browsers do: the stand-in on this machine is never reached through a proxy, so
// that no proxy sees the phone number and password of a login.
TEST_F(ProxyRouteTest, ThisMachineIsReachedStraightWhateverTheEnvironmentSays)
{
    static const struct {
        const char* variable;
        const char* host;
        const char* noProxy; // nullptr: unset
    } cases[] = {
        { "http_proxy", "127.0.0.1", nullptr },
        { "http_proxy", "localhost", nullptr },
        { "http_proxy", "localhost", "localhost" },
        { "http_proxy", "127.0.0.1", "localhost" },
        { "http_proxy", "127.1", nullptr },
        { "http_proxy", "app.localhost", nullptr },
        { "all_proxy", "127.0.0.1", nullptr },
        { "ALL_PROXY", "localhost", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.host + (c.noProxy ? std::string(" no_proxy=") + c.noProxy : std::string()));
        environment.clear();
        environment.set(c.variable, proxy.url());
        if (c.noProxy)
            environment.set("no_proxy", c.noProxy);
        server.clearRequests();
        std::string url = "http://" + std::string(c.host) + ":" + std::to_string(server.port()) + "/page";
        auto fetched = fetch(url);
        EXPECT_EQ(fetched.posted, R"(["server"])");
        EXPECT_EQ(fetched.got, R"(["server"])");
        EXPECT_EQ(server.requestsTo("/page").size(), 2u);
        EXPECT_TRUE(proxy.requestLines().empty());
        EXPECT_TRUE(ProxyRoute::forURL(url).loopback());
    }
}

// Judged on the host as libcurl reads it, so that each spelling of an address is the
// address the transfer connects to.
TEST(ProxyRoute, EverySpellingOfThisMachineIsLoopback)
{
    static const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        { "http://127.0.0.1:8818/app188/", true },
        { "http://127.1/", true },
        { "http://0x7f.1/", true },
        { "http://2130706433/", true },
        { "http://127.255.0.9/", true },
        { "http://127.0.0.1./", true },
        { "https://[::1]:8818/", true },
        { "http://[0:0:0:0:0:0:0:1]/", true },
        { "http://[::ffff:127.0.0.1]/", true },
        { "http://LocalHost./", true },
        { "http://app.localhost/", true },
        { "127.0.0.1:8818/app188/", true }, // no scheme: libcurl takes http
        { "http://user:pw@localhost/", true },
        { "http://128.0.0.1/", false },
        { "http://[::2]/", false },
        { "http://localhost.example/", false },
        { "http://mylocalhost/", false },
        { "http://127.0.0.1.example/", false },
        { "http://example.com/127.0.0.1", false },
        { "http://127.0.0.1@example.com/", false },
        { "not a url", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyRoute::forURL(c.url).loopback(), c.loopback) << c.url;
}

TEST_F(ProxyRouteTest, OtherHostsStillGoThroughTheUsersProxy)
{
    static const struct {
        const char* variable;
        const char* noProxy;
    } cases[] = {
        { "http_proxy", nullptr },
        { "http_proxy", "localhost,127.0.0.1" },
        { "all_proxy", nullptr },
        { "ALL_PROXY", nullptr },
    };
    const std::string url = "http://pelmora-proxy-test.invalid/app188/login.kvel";
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + (c.noProxy ? std::string(" no_proxy=") + c.noProxy : std::string()));
        environment.clear();
        environment.set(c.variable, proxy.url());
        if (c.noProxy)
            environment.set("no_proxy", c.noProxy);
        auto fetched = fetch(url);
        EXPECT_EQ(fetched.posted, R"(["proxy"])");
        EXPECT_EQ(fetched.got, R"(["proxy"])");
        auto lines = proxy.requestLines();
        ASSERT_EQ(lines.size(), seen + 2);
        std::vector<std::string> latest(lines.begin() + static_cast<long>(seen), lines.end());
        std::sort(latest.begin(), latest.end());
        EXPECT_EQ(latest, (std::vector<std::string> { "GET " + url + " HTTP/1.1", "POST " + url + " HTTP/1.1" }));
        seen = lines.size();
        EXPECT_FALSE(ProxyRoute::forURL(url).loopback());
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// libcurl reads a variable set to "" as unset, so the next one in its order counts: the
// app's no-proxy list keeps the user's NO_PROXY, and the log names the proxy used.
TEST_F(ProxyRouteTest, AVariableSetEmptyIsUnset)
{
    const std::string host = "pelmora-proxy-test.invalid";
    const std::string url = "http://" + host + "/app188/login.kvel";
    const struct {
        std::vector<std::pair<const char*, std::string>> variables; // "{proxy}": the test's proxy
        bool throughProxy; // else straight, where the name does not resolve
        std::string description; // "{proxy}" again
    } cases[] = {
        { { { "http_proxy", "{proxy}" }, { "no_proxy", "" }, { "NO_PROXY", host } }, false,
            "via proxy {proxy} (http_proxy), unless no_proxy \"" + host + "\" covers the host" },
        { { { "http_proxy", "" }, { "all_proxy", "{proxy}" } }, true, "via proxy {proxy} (all_proxy)" },
        { { { "all_proxy", "" }, { "ALL_PROXY", "{proxy}" } }, true, "via proxy {proxy} (ALL_PROXY)" },
    };
    auto withProxy = [this](std::string text) {
        if (auto at = text.find("{proxy}"); at != std::string::npos)
            text.replace(at, 7, proxy.url());
        return text;
    };
    for (const auto& c : cases) {
        std::string set;
        environment.clear();
        for (const auto& [name, value] : c.variables) {
            environment.set(name, withProxy(value));
            set += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(set);
        std::size_t seen = proxy.requestLines().size();
        auto fetched = fetch(url);
        if (c.throughProxy) {
            EXPECT_EQ(fetched.posted, R"(["proxy"])");
            EXPECT_EQ(fetched.got, R"(["proxy"])");
            EXPECT_EQ(proxy.requestLines().size(), seen + 2);
        } else {
            EXPECT_NE(fetched.got.find("Could not resolve host: " + host), std::string::npos) << fetched.got;
            EXPECT_EQ(proxy.requestLines().size(), seen);
        }
        EXPECT_EQ(ProxyRoute::forURL(url).description(), withProxy(c.description));
    }
}

// A redirect followed for a request to another host goes straight once it leads to
// this machine.
TEST_F(ProxyRouteTest, ARedirectToThisMachineGoesStraight)
{
    environment.set("http_proxy", proxy.url());
    environment.set("no_proxy", "example.com");
    auto fetched = fetch("http://pelmora-proxy-test.invalid/to-this-machine");
    EXPECT_EQ(fetched.posted, R"(["server"])");
    EXPECT_EQ(fetched.got, R"(["server"])");
    EXPECT_EQ(proxy.requestLines().size(), 2u);
    EXPECT_EQ(server.requestsTo("/page").size(), 2u);
}

// A log names the proxy without the user and password its URL may hold.
TEST_F(ProxyRouteTest, TheProxyIsNamedWithoutItsCredentials)
{
    environment.set("http_proxy", "http://alice:hunter2@127.0.0.1:3128");
    EXPECT_EQ(ProxyRoute::forURL("http://pelmora.invalid/").description(), "via proxy http://127.0.0.1:3128/ (http_proxy)");
    EXPECT_EQ(ProxyRoute::forURL("http://127.0.0.1:8818/").description(), "");
    environment.set("no_proxy", ".example");
    EXPECT_EQ(ProxyRoute::forURL("http://pelmora.invalid/").description(),
        "via proxy http://127.0.0.1:3128/ (http_proxy), unless no_proxy \".example\" covers the host");
    EXPECT_EQ(ProxyRoute::withoutCredentials("http://bob:pw@pelmora.invalid:8818/app188/"), "http://pelmora.invalid:8818/app188/");
    EXPECT_EQ(ProxyRoute::withoutCredentials("http://127.0.0.1:8818/app188/"), "http://127.0.0.1:8818/app188/");
}

// Some of libcurl's failures quote the proxy whole, as the environment gave it; a log
// gets them without its user and password, however the value is written.
TEST_F(ProxyRouteTest, AFailureQuotingTheProxyLosesItsCredentials)
{
    const struct {
        const char* variable; // nullptr: none set
        const char* value;
        const char* cause;
        const char* logged;
    } cases[] = {
        { "http_proxy", "ftp://alice:hun'ter2@127.0.0.1:3128", "Unsupported proxy scheme for 'ftp://alice:hun'ter2@127.0.0.1:3128'",
            "Unsupported proxy scheme for 'ftp://127.0.0.1:3128/'" },
        // A redirect to https reads libcurl's https variables.
        { "HTTPS_PROXY", "socks9://alice:hun'ter2@127.0.0.1", "Unsupported proxy scheme for 'socks9://alice:hun'ter2@127.0.0.1'",
            "Unsupported proxy scheme for 'socks9://127.0.0.1/'" },
        { nullptr, "", "Unsupported proxy syntax in 'http://alice:hunter2@127.0.0.1:99999': Bad port number",
            "Unsupported proxy syntax in 'http://127.0.0.1:99999': Bad port number" },
        { nullptr, "", "Unsupported proxy syntax in 'alice@127.0.0.1:3128'", "Unsupported proxy syntax in '127.0.0.1:3128'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        environment.clear();
        if (c.variable)
            environment.set(c.variable, c.value);
        EXPECT_EQ(ProxyRoute::withoutProxyCredentials(c.cause), c.logged);
    }
}
