#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// The SMS codes that the stand-in "sends": one live code per phone number,
// valid for a while and for a few tries. A code checked right for a password
// reset leaves a permit that one password change can use.
class SmsCodeBook {
public:
    using Clock = std::chrono::steady_clock;

    SmsCodeBook(std::chrono::seconds lifetime, int attempts, std::chrono::seconds resetWindow);

    std::string issue(const std::string& phone);
    std::optional<std::string> liveCode(const std::string& phone) const;

    // True when the code is the phone's live code; the code is used up then.
    // Wrong tries count, and the last allowed one uses the code up too.
    bool consume(const std::string& phone, std::string_view code);

    bool verifyForReset(const std::string& phone, std::string_view code);
    bool takeResetPermit(const std::string& phone);

private:
    struct Entry {
        std::string code;
        Clock::time_point expires;
        int triesLeft { 0 };
    };

    bool consumeLocked(const std::string& phone, std::string_view code);
    static std::string randomCode();

    std::chrono::seconds m_lifetime;
    int m_attempts;
    std::chrono::seconds m_resetWindow;
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_codes;
    std::map<std::string, Clock::time_point> m_resetPermits;
};

}
