/*
 * Handles the two steps of phone verification: a code request makes and remembers a four-digit
 * code for the number, and a commit compares a typed code against it. Scripted errors and results
 * each serve one call. Answers are posted to the main run loop.
 */
#include "platform/services/SmsVerification.h"

#include "platform/foundation/RunLoop.h"

#include <cstdio>
#include <random>
#include <utility>

namespace platform {

SmsVerification& SmsVerification::shared()
{
    static SmsVerification instance;
    return instance;
}

void SmsVerification::resetForTesting()
{
    shared() = SmsVerification();
}

void SmsVerification::registerApp(const std::string& appKey, const std::string& appSecret)
{
    m_log.record("registerApp", { { "appKey", appKey }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_appKey = appKey;
}

std::string SmsVerification::makeCode()
{
    // A real service texts an unguessable code; four digits are what users type.
    static std::mt19937 generator { std::random_device {}() };
    char code[8];
    // One generator, seeded once per process; the value modulo 10000 is zero-padded, so 42 becomes
    // "0042".
    std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(generator() % 10000));
    return code;
}

void SmsVerification::getVerificationCode(const std::string& phoneNumber, const std::string& zone, CodeRequestCallback result)
{
    m_log.record("getVerificationCode", { { "phoneNumber", phoneNumber }, { "zone", zone } });
    auto error = std::exchange(m_nextCodeRequestError, std::nullopt);
    // A failed request keeps the previous code and number, so an earlier code still checks as
    // right.
    if (!error) {
        m_sentCode = makeCode();
        m_sentPhoneNumber = phoneNumber;
    }
    RunLoop::main().post([result = std::move(result), error = std::move(error)] {
        if (result)
            result(error);
    });
}

int SmsVerification::localAnswer(const std::string& code) const
{
    if (m_acceptedCode)
        return code == *m_acceptedCode ? codeIsRight : codeIsWrong;
    // Before any successful request the sent code is empty, so every code is wrong.
    return !m_sentCode.empty() && code == m_sentCode ? codeIsRight : codeIsWrong;
}

void SmsVerification::commitVerificationCode(const std::string& code, CommitCallback result)
{
    m_log.record("commitVerificationCode", { { "code", code } });
    auto scripted = std::exchange(m_nextCommitResult, std::nullopt);
    // A scripted result is used once and overrides the remote check; the remote check gets the
    // callback and decides when to answer.
    if (!scripted && m_remoteCheck) {
        m_remoteCheck(m_sentPhoneNumber, code, std::move(result));
        return;
    }
    int answer = scripted ? *scripted : localAnswer(code);
    RunLoop::main().post([result = std::move(result), answer] {
        if (result)
            result(answer);
    });
}

}
