#pragma once

#include "platform/services/ServiceCallLog.h"
#include "platform/services/ServiceError.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Stand-in for the SMS-verification service's client. It "sends" a code for a phone
// number and later checks a typed code against the last number's code. Every answer
// comes later on the main run loop, never inside the call.
class SmsVerification {
public:
    // Gets an error, or nothing when the code was sent.
    using CodeRequestCallback = std::function<void(const std::optional<ServiceError>&)>;
    // Gets 1 when the code is right, any other value when it is wrong.
    using CommitCallback = std::function<void(int)>;
    // Checks a typed code for a number somewhere else and answers later on the main run
    // loop, as the real service checks on its own side.
    using RemoteCheck = std::function<void(const std::string& phoneNumber, const std::string& code, CommitCallback result)>;

    static constexpr int codeIsRight = 1;
    static constexpr int codeIsWrong = 0;

    static SmsVerification& shared();
    static void resetForTesting();

    void registerApp(const std::string& appKey, const std::string& appSecret);
    void getVerificationCode(const std::string& phoneNumber, const std::string& zone, CodeRequestCallback result);
    void commitVerificationCode(const std::string& code, CommitCallback result);

    // --- Scripting (tests and the desktop host) ---
    // The next code request answers this error (or succeeds again when given nothing).
    void setNextCodeRequestError(std::optional<ServiceError> error) { m_nextCodeRequestError = std::move(error); }
    // From now on this code is the right one, whatever was sent (nothing: the sent code).
    void setAcceptedCode(std::optional<std::string> code) { m_acceptedCode = std::move(code); }
    // The next check answers this value instead of comparing.
    void setNextCommitResult(std::optional<int> result) { m_nextCommitResult = result; }
    // Checks go to this instead of being compared here (nothing: compared here again).
    void setRemoteCheck(RemoteCheck check) { m_remoteCheck = std::move(check); }
    // The comparison made here: the accepted code when one is set, else the sent code.
    int localAnswer(const std::string& code) const;

    const std::string& appKey() const { return m_appKey; }
    // The code of the last successful request and the number it went to; empty before.
    const std::string& sentCode() const { return m_sentCode; }
    const std::string& sentPhoneNumber() const { return m_sentPhoneNumber; }
    const ServiceCallLog& log() const { return m_log; }

private:
    SmsVerification() = default;
    std::string makeCode();

    ServiceCallLog m_log { "sms" };
    std::string m_appKey;
    std::string m_sentCode;
    std::string m_sentPhoneNumber;
    std::optional<ServiceError> m_nextCodeRequestError;
    std::optional<std::string> m_acceptedCode;
    std::optional<int> m_nextCommitResult;
    RemoteCheck m_remoteCheck;
};

}
