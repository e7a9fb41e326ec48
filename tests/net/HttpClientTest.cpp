#include "platform/foundation/AppEnvironment.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // Posts and waits for the completion; the loop waits for the outside work by itself.
    HttpResult post(const std::string& path, const Value& fields = Value::object(), HttpClient::Options options = {})
    {
        HttpResult out;
        int calls = 0;
        HttpClient(options).postForm(server.url(path), fields, [&](HttpResult r) {
            ++calls;
            out = std::move(r);
        });
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return out;
    }

    testing_support::TempHome home;
    LoopbackServer server;
};

}

TEST_F(HttpClientTest, SendsTheFormWithThePlatformHeaders)
{
    auto& env = AppEnvironment::shared();
    env.mutableDevice().preferredLanguages = { "zh-Hans", "en", "fr", "de", "ja", "ko", "it" };
    post("/echo", { { "b", "2" }, { "a", "1" } });
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/echo");
    EXPECT_EQ(request.body, "a=1&b=2");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // At most six languages, weighted down from 1 in tenths.
    EXPECT_EQ(request.header("Accept-Language"), "zh-Hans;q=1, en;q=0.9, fr;q=0.8, de;q=0.7, ja;q=0.6, ko;q=0.5");
    EXPECT_EQ(request.header("User-Agent"), "Tallowick/1.0.0 (iPhone; iOS 9.3; Scale/2.00)");
}

TEST_F(HttpClientTest, UserAgentFallsBackAndIsCutToAscii)
{
    auto& env = AppEnvironment::shared();
    env.mutableBundle().executableName = "";
    env.mutableBundle().identifier = "com.kvel.Pelmöra天天";
    env.mutableBundle().shortVersion = "";
    env.mutableBundle().buildVersion = "42";
    env.mutableDevice().model = "iPhone";
    env.mutableDevice().scale = 3;
    post("/echo");
    EXPECT_EQ(server.lastRequest().header("User-Agent"), "com.kvel.Pelmora/42 (iPhone; iOS 9.3; Scale/3.00)");
}

TEST_F(HttpClientTest, CookiesTheServerSetsAreSentBack)
{
    // The jar lasts as long as the process, so a second run of this test in it (as
    // --gtest_repeat does) finds the session of the first: each run sets its own.
    static int runs = 0;
    ++runs;
    std::string earlier = runs > 1 ? "session=abc" + std::to_string(runs - 1) : "";
    std::string session = "session=abc" + std::to_string(runs);
    server.reply("/login", ScriptedReply().withHeader("Set-Cookie", session + "; Path=/"));
    EXPECT_TRUE(post("/login").ok());
    EXPECT_EQ(server.lastRequest().hasHeader("Cookie"), !earlier.empty());
    EXPECT_EQ(server.lastRequest().header("Cookie"), earlier);
    EXPECT_TRUE(post("/other").ok());
    EXPECT_EQ(server.lastRequest().header("Cookie"), session);
}

TEST_F(HttpClientTest, DecodesTheDeclaredCharset)
{
    struct {
        const char* contentType;
        std::string body;
        HttpError error;
        const char* text; // the decoded "a", when decoded
    } cases[] = {
        { "application/json", "{\"a\":\"\xE4\xB8\xAD\xE6\x96\x87\"}", HttpError::None, "中文" },
        { "application/json; charset=GBK", "{\"a\":\"\xD6\xD0\xCE\xC4\"}", HttpError::None, "中文" },
        { "application/json; charset=\"gb2312\"", "{\"a\":\"\xD6\xD0\xCE\xC4\"}", HttpError::None, "中文" },
        { "application/json;charset=GB18030", "{\"a\":\"\xD6\xD0\xCE\xC4\"}", HttpError::None, "中文" },
        { "application/json; charset=ISO-8859-1", "{\"a\":\"caf\xE9\"}", HttpError::None, "café" },
        { "application/json; charset=latin1", "{\"a\":\"caf\xE9\"}", HttpError::None, "café" },
        // Bytes that are not UTF-8, with no charset declared.
        { "application/json", "{\"a\":\"caf\xE9\"}", HttpError::InvalidJSON, nullptr },
        { "application/json; charset=x-no-such-charset", "{\"a\":1}", HttpError::UndecodableText, nullptr },
        // A cut-off GBK character.
        { "application/json; charset=GBK", "{\"a\":\"\xD6", HttpError::UndecodableText, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + (" " + c.body));
        server.reply("/charset", { 200, c.contentType, c.body });
        auto result = post("/charset");
        EXPECT_EQ(result.error, c.error);
        if (c.text) {
            ASSERT_TRUE(result.value);
            EXPECT_EQ((*result.value)["a"], c.text);
        } else {
            EXPECT_FALSE(result.value);
        }
    }
}

TEST_F(HttpClientTest, FailuresAreValues)
{
    server.reply("/big", { 200, "application/json", "[" + std::string(4000, ' ') + "]" });
    HttpClient::Options small;
    small.maxReplyBytes = 1000;
    EXPECT_EQ(post("/big", Value::object(), small).error, HttpError::TooLarge);

    HttpResult refused;
    HttpClient().postForm("http://127.0.0.1:1/nothing", Value::object(), [&](HttpResult r) { refused = std::move(r); });
    HttpResult badScheme;
    HttpClient().postForm("file:///etc/passwd", Value::object(), [&](HttpResult r) { badScheme = std::move(r); });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(refused.error, HttpError::Connection);
    EXPECT_EQ(badScheme.error, HttpError::InvalidURL);
}

TEST_F(HttpClientTest, TimeOutEndsAHeldRequest)
{
    server.reply("/slow", ScriptedReply::unanswered());
    HttpClient::Options options;
    options.timeout = 300ms;
    auto result = post("/slow", Value::object(), options);
    EXPECT_EQ(result.error, HttpError::TimedOut);
    EXPECT_FALSE(result.value);
}

// A test acts while a reply is known not to have come: the loop does not wait for a
// reply held at the server, and waits for it again once it is let go.
TEST_F(HttpClientTest, AHeldReplyComesOnlyAfterItsRelease)
{
    server.reply("/held", ScriptedReply(200, "application/json", "[\"held\"]").heldUntilReleased());
    std::vector<HttpResult> results;
    HttpClient().postForm(server.url("/held"), Value::object(), [&](HttpResult r) { results.push_back(std::move(r)); });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(server.heldAt("/held"), 1u);

    server.release("/held");
    EXPECT_EQ(server.heldAt("/held"), 0u);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok());

    // Scripted held again, the path's gate is closed again.
    server.reply("/held", ScriptedReply(200, "application/json", "[\"again\"]").heldUntilReleased());
    HttpClient().postForm(server.url("/held"), Value::object(), [&](HttpResult r) { results.push_back(std::move(r)); });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(results.size(), 1u);
    server.release("/held");
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ((*results[1].value)[0], "again");
}

TEST_F(HttpClientTest, ManyRequestsRunAtOnceAndEachCompletesOnceOnTheMainThread)
{
    // "slow" is held at the server until "fast" has come back: were requests run one
    // after another, "slow" would never finish.
    server.reply("/slow", ScriptedReply(200, "application/json", "[\"slow\"]").heldUntilReleased());
    server.reply("/fast", { 200, "application/json", "[\"fast\"]" });
    server.setDefaultReply({ 200, "application/json", "[\"other\"]" });
    auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::map<int, int> calls;
    auto done = [&](int index) {
        return [&, index](HttpResult r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++calls[index];
            ASSERT_TRUE(r.ok()) << describe(r.error) << " " << r.detail;
            order.push_back((*r.value)[0]);
            if (order.back() == "fast")
                server.release("/slow");
        };
    };
    HttpClient::Options options;
    options.timeout = 20s;
    HttpClient client(options);
    client.postForm(server.url("/slow"), Value::object(), done(0));
    for (int i = 1; i <= 8; ++i)
        client.postForm(server.url(i == 8 ? "/fast" : "/other"), Value::object(), done(i));
    EXPECT_TRUE(calls.empty()); // nothing completes inside the call
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(order.size(), 9u);
    auto position = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(position("fast"), position("slow"));
    EXPECT_EQ(calls.size(), 9u);
    for (auto& [index, count] : calls)
        EXPECT_EQ(count, 1) << index;
}

// The end of a run: closing the network cancels what is under way (its completion is
// handed back as outside work ending, for the host to drop) and whatever is posted while
// it is closed, without reaching the server; opened again, it works as before.
TEST_F(HttpClientTest, ClosingTheNetworkCancelsEveryRequestUntilItOpens)
{
    struct Reopen {
        ~Reopen() { HttpTransport::shared().open(); }
    } reopen;
    server.reply("/unanswered", ScriptedReply::unanswered());
    int calls = 0;
    HttpClient().postForm(server.url("/unanswered"), Value::object(), [&](HttpResult) { ++calls; });
    HttpTransport::shared().close();
    EXPECT_TRUE(RunLoop::main().discardPending());
    EXPECT_EQ(calls, 0);

    auto closed = post("/while-closed");
    EXPECT_EQ(closed.error, HttpError::Connection);
    EXPECT_TRUE(server.requestsTo("/while-closed").empty());

    HttpTransport::shared().open();
    EXPECT_TRUE(post("/again").ok());
}
