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

    // A live code, as the book keeps it.
    struct Entry {
        std::string code;
        Clock::time_point expires;
        int triesLeft { 0 };
    };

    // The phone's live code, taken out of the book, when `code` is it. Wrong tries
    // count, and the last allowed one uses the code up too.
    std::optional<Entry> consume(const std::string& phone, std::string_view code);
    // Puts back a code that paid for nothing (the action it was taken for was not kept),
    // unless the phone has been sent a newer one since.
    void giveBack(const std::string& phone, const Entry& code);

    bool verifyForReset(const std::string& phone, std::string_view code);
    // The end of the phone's live permit to change its password, which is used up.
    std::optional<Clock::time_point> takeResetPermit(const std::string& phone);
    // Puts back a permit that paid for nothing, unless the phone holds one again.
    void giveBackResetPermit(const std::string& phone, Clock::time_point expires);

private:

    std::optional<Entry> consumeLocked(const std::string& phone, std::string_view code);
    static std::string randomCode();

    std::chrono::seconds m_lifetime;
    int m_attempts;
    std::chrono::seconds m_resetWindow;
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_codes;
    std::map<std::string, Clock::time_point> m_resetPermits;
};

}
