/*
 * Tests the shared SmsVerification service: registration, code requests, scripted failures and
 * code checks. Each answer arrives on a later run-loop turn, never inside the call. Every call is
 * logged by name with its arguments. setNextCodeRequestError, setAcceptedCode and
 * setNextCommitResult choose the outcome of the next request or check.
 */
#include "ServicesFixture.h"

#include "platform/foundation/AppEnvironment.h"

using namespace platform;

using SmsVerificationTest = ServicesTest;

TEST_F(SmsVerificationTest, CodeRequestAnswersLaterAndIsRecordedWithoutTheSecret)
{
    auto& sms = SmsVerification::shared();
    auto secret = AppEnvironment::shared().serviceKey("sms.appSecret");
    // A non-empty secret is required; otherwise the later search for it in the log would always
    // match at position 0.
    ASSERT_FALSE(secret.empty());
    sms.registerApp(AppEnvironment::shared().serviceKey("sms.appKey"), secret);

    int answers = 0;
    // Starts as an error so that a handler that passes no error can be told apart from one never
    // called.
    std::optional<ServiceError> received { ServiceError { -1, "not called" } };
    sms.getVerificationCode("13800138000", "86", [&](const std::optional<ServiceError>& error) {
        ++answers;
        received = error;
    });
    EXPECT_EQ(answers, 0) << "the answer must not come inside the call";
    runLoop();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(received.has_value());
    EXPECT_EQ(sms.sentCode().size(), 4u);
    EXPECT_EQ(sms.sentPhoneNumber(), "13800138000");

    EXPECT_EQ(sms.log().names(), (std::vector<std::string> { "registerApp", "getVerificationCode" }));
    auto& request = sms.log().last("getVerificationCode")->arguments;
    EXPECT_EQ(request["phoneNumber"], "13800138000");
    EXPECT_EQ(request["zone"], "86");
    // The first logged call is registerApp; its dumped arguments must not contain the secret text.
    EXPECT_EQ(sms.log().calls().front().arguments.dump().find(secret), std::string::npos);
}

TEST_F(SmsVerificationTest, ScriptedErrorReachesTheCallerAndKeepsTheEarlierCode)
{
    auto& sms = SmsVerification::shared();
    // A null handler is accepted; this request only sets up a code to compare against later.
    sms.getVerificationCode("13800138000", "86", nullptr);
    runLoop();
    auto firstCode = sms.sentCode();

    // The scripted error applies to the next request only; the failed request leaves the earlier
    // code and phone number in place.
    sms.setNextCodeRequestError(ServiceError { 477, "too many requests" });
    std::optional<ServiceError> received;
    sms.getVerificationCode("13900139000", "86", [&](const std::optional<ServiceError>& error) { received = error; });
    runLoop();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->code, 477);
    EXPECT_EQ(sms.sentCode(), firstCode);
    EXPECT_EQ(sms.sentPhoneNumber(), "13800138000");

    // The error was for one request only.
    received.reset();
    sms.getVerificationCode("13900139000", "86", [&](const std::optional<ServiceError>& error) { received = error; });
    runLoop();
    EXPECT_FALSE(received.has_value());
}

TEST_F(SmsVerificationTest, CheckAnswersOneOnlyForTheRightCode)
{
    enum class Typed { SentCode, OtherCode, AcceptedCode };
    static const struct {
        const char* name;
        bool requestFirst;
        std::optional<std::string> accepted;
        std::optional<int> scripted;
        Typed typed;
        int expected;
    } cases[] = {
        { "sent code", true, {}, {}, Typed::SentCode, 1 },
        { "another code", true, {}, {}, Typed::OtherCode, 0 },
        { "nothing sent yet", false, {}, {}, Typed::OtherCode, 0 },
        { "code the host was told", true, "246810", {}, Typed::AcceptedCode, 1 },
        { "sent code once another is accepted", true, "246810", {}, Typed::SentCode, 0 },
        { "scripted wrong beats the sent code", true, {}, 0, Typed::SentCode, 0 },
        { "scripted right beats a wrong code", true, {}, 1, Typed::OtherCode, 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case so accepted codes, scripted results and sent codes from earlier
        // rows cannot leak in.
        SmsVerification::resetForTesting();
        auto& sms = SmsVerification::shared();
        if (c.requestFirst) {
            sms.getVerificationCode("13800138000", "86", nullptr);
            runLoop();
        }
        sms.setAcceptedCode(c.accepted);
        // When a scripted result is given, it decides the answer regardless of the typed code: 0
        // rejects the sent code and 1 accepts a wrong one.
        sms.setNextCommitResult(c.scripted);
        // OtherCode puts "x" in front of the sent code, so it always differs from what was sent.
        std::string typed = c.typed == Typed::SentCode ? sms.sentCode()
            : c.typed == Typed::AcceptedCode           ? *c.accepted
                                                       : std::string("x") + sms.sentCode();
        int answer = -1;
        sms.commitVerificationCode(typed, [&](int result) { answer = result; });
        // Still -1 here, which shows the check answers only after the run loop turns.
        EXPECT_EQ(answer, -1);
        runLoop();
        EXPECT_EQ(answer, c.expected);
    }
}
