/*
 * Keeps one live code per phone in m_codes and one password-reset permit per phone in
 * m_resetPermits, with every public method holding the same mutex. issue() replaces a phone's
 * code, while consume() and verifyForReset() take it out. giveBack() and giveBackResetPermit()
 * restore what an action did not keep, but they never overwrite a newer entry. A reset runs
 * verifyForReset(), then takeResetPermit(), then giveBackResetPermit() if the password change
 * failed.
 */
#include "tools/standin-server/standin/SmsCodeBook.h"

#include <openssl/rand.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace standin {

SmsCodeBook::SmsCodeBook(std::chrono::seconds lifetime, int attempts, std::chrono::seconds resetWindow)
    : m_lifetime(lifetime)
    , m_attempts(attempts > 0 ? attempts : 1)
    , m_resetWindow(resetWindow)
{
}

std::string SmsCodeBook::randomCode()
{
    // Rejection sampling keeps the six digits uniform.
    constexpr std::uint32_t range = 1000000;
    // 4294967295 % 1000000 is 967295, so limit is 4294000000; kept values fill 4294 whole blocks
    // of a million, so every six-digit code is equally likely.
    constexpr std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    std::uint32_t value;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
            throw std::runtime_error("no random bytes for an SMS code");
    } while (value >= limit);
    char text[8];
    // The value is zero-padded, so 42 becomes "000042"; eight bytes hold six digits and the
    // terminator.
    std::snprintf(text, sizeof text, "%06u", value % range);
    return text;
}

std::string SmsCodeBook::issue(const std::string& phone)
{
    std::lock_guard lock(m_mutex);
    auto now = Clock::now();
    // Expired entries are purged only here and when they are tried, so the maps do not grow with
    // stale phones.
    std::erase_if(m_codes, [now](const auto& entry) { return entry.second.expires <= now; });
    std::erase_if(m_resetPermits, [now](const auto& entry) { return entry.second <= now; });
    // This replaces any earlier code for the phone with fresh tries, and the old code stops
    // working.
    Entry& entry = m_codes[phone];
    entry.code = randomCode();
    entry.expires = now + m_lifetime;
    entry.triesLeft = m_attempts;
    return entry.code;
}

std::optional<std::string> SmsCodeBook::liveCode(const std::string& phone) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_codes.find(phone);
    // Being const, this only hides an expired code and leaves its removal to issue() or consume().
    if (it == m_codes.end() || it->second.expires <= Clock::now())
        return std::nullopt;
    return it->second.code;
}

std::optional<SmsCodeBook::Entry> SmsCodeBook::consumeLocked(const std::string& phone, std::string_view code)
{
    auto it = m_codes.find(phone);
    if (it == m_codes.end())
        return std::nullopt;
    if (it->second.expires <= Clock::now()) {
        m_codes.erase(it);
        return std::nullopt;
    }
    if (it->second.code == code) {
        Entry taken = std::move(it->second);
        m_codes.erase(it);
        return taken;
    }
    // Only wrong tries count down: with 5 attempts, the fifth wrong one brings triesLeft to 0 and
    // erases the code.
    if (--it->second.triesLeft <= 0)
        m_codes.erase(it);
    return std::nullopt;
}

std::optional<SmsCodeBook::Entry> SmsCodeBook::consume(const std::string& phone, std::string_view code)
{
    std::lock_guard lock(m_mutex);
    return consumeLocked(phone, code);
}

void SmsCodeBook::giveBack(const std::string& phone, const Entry& code)
{
    std::lock_guard lock(m_mutex);
    // The entry keeps its own expiry and tries left.
    m_codes.try_emplace(phone, code);
}

bool SmsCodeBook::verifyForReset(const std::string& phone, std::string_view code)
{
    std::lock_guard lock(m_mutex);
    // A reset check spends the code, and its wrong tries, exactly as consume() does.
    if (!consumeLocked(phone, code))
        return false;
    m_resetPermits[phone] = Clock::now() + m_resetWindow;
    return true;
}

std::optional<SmsCodeBook::Clock::time_point> SmsCodeBook::takeResetPermit(const std::string& phone)
{
    std::lock_guard lock(m_mutex);
    auto it = m_resetPermits.find(phone);
    if (it == m_resetPermits.end())
        return std::nullopt;
    Clock::time_point expires = it->second;
    // The permit is erased before its expiry is checked, so an expired permit is cleaned up too,
    // and a live one is spent.
    m_resetPermits.erase(it);
    if (expires <= Clock::now())
        return std::nullopt;
    return expires;
}

void SmsCodeBook::giveBackResetPermit(const std::string& phone, Clock::time_point expires)
{
    std::lock_guard lock(m_mutex);
    m_resetPermits.try_emplace(phone, expires);
}

}
