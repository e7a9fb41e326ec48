#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "server/BaseRequest.h"
#include "server/KeychainIDFA.h"
#include "server/StringUUID.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/TempHome.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::RawHttpServer;
using testing_support::ScriptedReply;

namespace {

const char* const storedIdentifier = "0f8fad5b-d9cb-469f-a165-70867728950e";

class BaseRequestTest : public ::testing::Test {
protected:
    BaseRequestTest()
    {
        server.useAsAppServer();
        KeychainIDFA::setIdfaString(std::string(storedIdentifier));
        Log::setSink([this](const std::string& line) { log.push_back(line); });
    }
    ~BaseRequestTest() override { Log::setSink(nullptr); }

    struct Outcome {
        int calls { 0 };
        OptionalValue reply;
    };

    Outcome send(const std::string& action, const OptionalValue& fields = std::nullopt)
    {
        Outcome out;
        BaseRequest::requestWithString(action, fields, [&out](OptionalValue reply) {
            ++out.calls;
            out.reply = std::move(reply);
        });
        RunLoop::main().runUntilIdle();
        return out;
    }

    testing_support::TempHome home;
    LoopbackServer server;
    std::vector<std::string> log;
};

}

TEST(StringUUID, DigestIsUpperCaseMD5OfTheTextUpToItsFirstNul)
{
    // RFC 1321's test suite.
    static const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "a", "0CC175B9C0F1B6A831C399E269772661" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
        { "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A" },
        { std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUUID::stringToMD5(c.text), c.digest) << c.text;
        EXPECT_EQ(StringUUID::md5HexDigest(c.text), Text::lowercase(c.digest)) << c.text;
    }
}

TEST(StringUUID, FrameTextsFollowTheClockAndTheBundle)
{
    testing_support::TempHome home;
    EXPECT_EQ(StringUUID::time(), "20260305140709");
    EXPECT_EQ(StringUUID::yearMonthDate(), "260305");
    EXPECT_EQ(StringUUID::version(), "1.0.0");
    RunLoop::main().advance(1h + 1s);
    EXPECT_EQ(StringUUID::time(), "20260305150710");
    auto uuid = StringUUID::uuid();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid, Text::uppercase(uuid));
    EXPECT_NE(uuid, StringUUID::uuid());
    EXPECT_EQ(StringUUID::md5Str().substr(36), "1.0.0");
}

TEST_F(BaseRequestTest, PostsTheSignedFormToTheAction)
{
    auto out = send("login", Value { { "password", "secret" }, { "account", "13800000000" } });
    EXPECT_EQ(out.calls, 1);
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/app188/login.kvel");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body,
        "account=13800000000&c=apple&h=1D226ABEDCAF9CBBCFE0D5E7A1E14410&password=secret&t=20260305140709"
        "&uuid=0f8fad5b-d9cb-469f-a165-70867728950e&v=1.0.0");
    EXPECT_EQ(request.form().at("h"), StringUUID::stringToMD5(storedIdentifier + std::string("1.0.0") + "20260305140709"));
}

TEST_F(BaseRequestTest, FrameFieldsAloneWhenThereAreNoFieldsAndTheyReplaceTheCallers)
{
    send("getConfig");
    EXPECT_EQ(server.lastRequest().formKeys(), (std::vector<std::string> { "c", "h", "t", "uuid", "v" }));

    send("getConfig", Value { { "t", "1" }, { "uuid", "mine" }, { "c", "android" }, { "h", "0" }, { "v", "9" }, { "Zeta", 1 }, { "ab", 2 }, { "a", 3 } });
    auto request = server.lastRequest();
    EXPECT_EQ(request.formKeys(), (std::vector<std::string> { "Zeta", "a", "ab", "c", "h", "t", "uuid", "v" }));
    auto form = request.form();
    EXPECT_EQ(form["t"], "20260305140709");
    EXPECT_EQ(form["uuid"], storedIdentifier);
    EXPECT_EQ(form["c"], "apple");
    EXPECT_EQ(form["v"], "1.0.0");
    EXPECT_EQ(form["h"], "1D226ABEDCAF9CBBCFE0D5E7A1E14410");
}

TEST_F(BaseRequestTest, DigestChangesWithTheFrameOnly)
{
    send("a", Value { { "page", 1 } });
    auto first = server.lastRequest().form().at("h");
    send("b", Value { { "page", 2 } });
    EXPECT_EQ(server.lastRequest().form().at("h"), first); // neither action nor fields count
    RunLoop::main().advance(1s);
    send("a", Value { { "page", 1 } });
    auto later = server.lastRequest().form().at("h");
    EXPECT_NE(later, first);
    AppEnvironment::shared().mutableBundle().shortVersion = "1.0.1";
    send("a", Value { { "page", 1 } });
    EXPECT_NE(server.lastRequest().form().at("h"), later);
    EXPECT_EQ(server.lastRequest().form().at("h"), StringUUID::stringToMD5(storedIdentifier + std::string("1.0.1") + "20260305140710"));
}

TEST_F(BaseRequestTest, TextsArePercentEncodedAndNumbersWrittenInDecimal)
{
    send("edit", Value { { "name", "张 三&x=1" }, { "marks", ":/?&=;+!@#$()',*" }, { "safe", "AZaz09-._~" }, { "page", 3 },
                     { "price", 12.5 }, { "big", 12345678901LL }, { "键 名", "v" } });
    const auto& body = server.lastRequest().body;
    auto has = [&](const std::string& pair) { return body.find(pair) != std::string::npos; };
    EXPECT_TRUE(has("name=%E5%BC%A0%20%E4%B8%89%26x%3D1")) << body;
    EXPECT_TRUE(has("marks=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A")) << body;
    EXPECT_TRUE(has("safe=AZaz09-._~")) << body;
    EXPECT_TRUE(has("page=3&price=12.5")) << body;
    EXPECT_TRUE(has("big=12345678901&")) << body;
    EXPECT_TRUE(has("&%E9%94%AE%20%E5%90%8D=v")) << body;
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_EQ(server.lastRequest().form().at("name"), "张 三&x=1");
}

TEST_F(BaseRequestTest, RepliesDecodeToAValueOrNothing)
{
    static const struct {
        int status;
        const char* contentType;
        std::string body;
        OptionalValue expected;
        bool logged;
    } cases[] = {
        { 200, "application/json", R"({"result":10000,"info":null})", Value { { "result", 10000 }, { "info", nullptr } }, false },
        { 200, "text/json", "[]", Value::array(), false },
        { 200, "text/javascript", R"({"a":[1,"2"]})", Value { { "a", { 1, "2" } } }, false },
        { 200, "text/html; charset=UTF-8", R"({"a":"中文"})", Value { { "a", "中文" } }, false },
        { 200, "text/html; charset=GBK", "{\"a\":\"\xD6\xD0\xCE\xC4\"}", Value { { "a", "中文" } }, false },
        { 201, "application/json", "{}", Value::object(), false },
        { 200, "application/json", "", std::nullopt, false },
        { 200, "application/json", " ", std::nullopt, false },
        { 200, "text/plain", "", std::nullopt, false },
        { 500, "application/json", R"({"result":10000})", std::nullopt, true },
        { 404, "text/html", "", std::nullopt, true },
        { 302, "application/json", "{}", std::nullopt, true },
        { 200, "text/plain", R"({"result":10000})", std::nullopt, true },
        { 200, "application/xml", R"({"result":10000})", std::nullopt, true },
        { 200, "application/json", R"({"result":)", std::nullopt, true },
        { 200, "text/html", "<html></html>", std::nullopt, true },
        { 200, "application/json", R"("result")", std::nullopt, true },
        { 200, "application/json", "  ", std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.contentType + " [" + c.body + "]");
        server.replyToAction("probe", { c.status, c.contentType, c.body });
        log.clear();
        auto out = send("probe");
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.reply, c.expected);
        ASSERT_EQ(log.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log[0].rfind("fail request " + server.appBaseURL() + "probe.kvel: ", 0), 0u) << log[0];
        }
    }
}

TEST_F(BaseRequestTest, NoServerAndTimeOutReachTheCallerAsNothing)
{
    AppEnvironment::shared().setServerBaseURL("http://127.0.0.1:1/app188/");
    auto refused = send("login");
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.reply);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("fail request http://127.0.0.1:1/app188/login.kvel: connection failed: ", 0), 0u) << log[0];

    // The full 15 seconds are cut short for the test.
    server.useAsAppServer();
    server.replyToAction("slow", ScriptedReply::unanswered());
    HttpClient::limitTimeoutForTesting(200ms);
    auto slow = send("slow");
    HttpClient::limitTimeoutForTesting(std::nullopt);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_FALSE(slow.reply);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(BaseRequestTest, OverlappingRequestsCompleteOnceEachOnTheMainThreadInReplyOrder)
{
    server.replyToAction("slow", ScriptedReply(200, "application/json", R"({"n":"slow"})").heldUntilReleased());
    for (int i = 0; i < 6; ++i)
        server.replyToAction("quick" + std::to_string(i), { 200, "application/json", R"({"n":"quick)" + std::to_string(i) + "\"}" });
    auto mainThread = std::this_thread::get_id();
    std::vector<std::string> arrived;
    auto record = [&](OptionalValue reply) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ASSERT_TRUE(reply);
        arrived.push_back((*reply)["n"]);
        if (arrived.size() == 6)
            server.release(LoopbackServer::actionPath("slow"));
    };
    BaseRequest::requestWithString("slow", std::nullopt, record);
    for (int i = 0; i < 6; ++i)
        BaseRequest::requestWithString("quick" + std::to_string(i), std::nullopt, record);
    EXPECT_TRUE(arrived.empty());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(arrived.size(), 7u);
    EXPECT_EQ(arrived.back(), "slow");
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(std::unique(arrived.begin(), arrived.end()), arrived.end());
}

// The screens show what they always did; the console says which request failed and why,
// and through which proxy, never what the form held.
TEST_F(BaseRequestTest, AFailureIsLoggedWithItsAddressAndItsCause)
{
    RawHttpServer resetting([](RawHttpServer::Connection& connection) { connection.reset(); });
    testing_support::ProxyEnvironment environment;
    server.replyToAction("login", ScriptedReply::unanswered());
    const std::string elsewhere = "http://pelmora-request-test.invalid/app188/";
    const struct {
        const char* what;
        std::string baseURL;
        ScriptedReply reply;
        const char* proxy; // the http_proxy variable, or nullptr
        std::vector<std::string> cause; // each is in the line, after the address
    } cases[] = {
        { "refused", "http://127.0.0.1:1/app188/", {}, nullptr, { "connection failed: ", "port 1", "Connection refused" } },
        { "reset", resetting.url("/app188/"), {}, nullptr, { "connection failed: ", "Connection reset by peer" } },
        { "no such host", elsewhere, {}, nullptr, { "pelmora-request-test.invalid", "esolv" } },
        { "no answer in time", server.appBaseURL(), ScriptedReply::unanswered(), nullptr, { "timed out: Operation timed out after " } },
        { "dead proxy", elsewhere, {}, "http://alice:hunter2@127.0.0.1:1", { "connection failed: ", "port 1", "Connection refused", "; via proxy http://127.0.0.1:1/ (http_proxy)" } },
        // libcurl quotes these proxies whole, as the environment gave them.
        { "proxy of a scheme libcurl does not take", elsewhere, {}, "ftp://alice:hunter2@127.0.0.1:3128",
            { "connection failed: Unsupported proxy scheme for 'ftp://127.0.0.1:3128/'", "; via proxy ftp://127.0.0.1:3128/ (http_proxy)" } },
        { "proxy libcurl cannot read", elsewhere, {}, "http://alice:hun ter2@127.0.0.1:3128",
            { "Unsupported proxy syntax in 'http://127.0.0.1:3128'", "; via proxy http://127.0.0.1:3128 (http_proxy)" } },
        { "server error", server.appBaseURL(), ScriptedReply::failure("database is locked"), nullptr, { "unacceptable status: HTTP 500" } },
        { "not JSON", server.appBaseURL(), ScriptedReply(200, "text/html", "<html>13800000000</html>"), nullptr, { "invalid JSON: syntax error at byte 1 of 24" } },
        { "not an object", server.appBaseURL(), ScriptedReply::json(R"("13800000000")"), nullptr, { "invalid JSON: a string at the top, not an object or array" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        environment.clear();
        if (c.proxy)
            environment.set("http_proxy", c.proxy);
        AppEnvironment::shared().setServerBaseURL(c.baseURL);
        server.replyToAction("login", c.reply);
        log.clear();
        // The time-out is the request's own, cut short for the test.
        HttpClient::limitTimeoutForTesting(c.reply.silent ? std::optional<Duration>(300ms) : std::nullopt);
        auto out = send("login", Value { { "account", "13800000000" }, { "password", "secret-pw" } });
        HttpClient::limitTimeoutForTesting(std::nullopt);
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.reply);
        ASSERT_EQ(log.size(), 1u);
        const std::string& line = log[0];
        std::string start = "fail request " + c.baseURL + "login.kvel: ";
        ASSERT_EQ(line.rfind(start, 0), 0u) << line;
        for (const auto& part : c.cause)
            EXPECT_NE(line.find(part, start.size()), std::string::npos) << part << " in: " << line;
        for (const char* secret : { "secret-pw", "13800000000", "hunter2", "hun ter2", "alice" })
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
    }
}
