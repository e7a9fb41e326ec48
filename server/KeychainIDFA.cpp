#include "server/KeychainIDFA.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "server/KeychainHelper.h"

using namespace platform;

namespace {

const char* const itemName = "com.kvel.Tallowick.idfa";

// The identifier as last read from or written to the keychain, with the keychain it
// belongs to. Every request asks for it, and once stored it never changes, so the item
// is read once rather than for each request.
struct Remembered {
    std::string keychainDirectory;
    std::string identifier;
};
std::optional<Remembered>& remembered()
{
    static std::optional<Remembered> value;
    return value;
}

void remember(const std::string& identifier)
{
    remembered() = Remembered { AppEnvironment::shared().keychainDirectory(), identifier };
}

// An advertising identifier worth keeping: a UUID text, and not the all-zero one that a
// device hands out when it withholds the real one.
bool usableAdvertisingIdentifier(const std::string& id)
{
    if (id.size() != 36)
        return false;
    bool allZero = true;
    for (std::size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
            continue;
        }
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
        allZero = allZero && c == '0';
    }
    return !allZero;
}

}

std::optional<std::string> KeychainIDFA::IDFA()
{
    if (auto& known = remembered(); known && known->keychainDirectory == AppEnvironment::shared().keychainDirectory())
        return known->identifier;
    if (auto stored = getIdfaString()) {
        remember(*stored);
        return stored;
    }
    const auto& env = AppEnvironment::shared();
    std::string identifier;
    if (env.advertisingTrackingEnabled() && usableAdvertisingIdentifier(env.advertisingIdentifier()))
        identifier = Text::lowercase(env.advertisingIdentifier());
    else
        identifier = getUUID();
    if (identifier.empty())
        return std::nullopt;
    // Stored only where none is: of two first launches at once on one keychain (apps on
    // two homes), the later keeps the identifier the first stored, and both send it.
    switch (KeychainHelper::add(itemName, Value(identifier))) {
    case KeychainStatus::Success:
        remember(identifier);
        break;
    case KeychainStatus::DuplicateItem:
        if (auto stored = getIdfaString()) {
            remember(*stored);
            return stored;
        }
        // An item that reads as none is replaced.
        setIdfaString(identifier);
        break;
    case KeychainStatus::Failed:
        // Not retried here: the next request makes another identifier.
        break;
    }
    return identifier;
}

std::optional<std::string> KeychainIDFA::getIdfaString()
{
    auto stored = Values::stringValue(KeychainHelper::load(itemName));
    if (!stored || stored->empty())
        return std::nullopt;
    return stored;
}

bool KeychainIDFA::setIdfaString(const std::optional<std::string>& identifier)
{
    remembered().reset();
    if (!identifier || identifier->empty())
        return false;
    if (!KeychainHelper::save(itemName, Value(*identifier)))
        return false;
    remember(*identifier);
    return true;
}

std::string KeychainIDFA::getUUID() { return Text::lowercase(Crypto::randomUUID()); }

void KeychainIDFA::deleteIDFA()
{
    remembered().reset();
    KeychainHelper::deleteItem(itemName);
}
