#include "server/KeychainIDFA.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "server/KeychainHelper.h"

using namespace platform;

namespace {

const char* const itemName = "com.kvel.Tallowick.idfa";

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
    if (auto stored = getIdfaString())
        return stored;
    const auto& env = AppEnvironment::shared();
    std::string identifier;
    if (env.advertisingTrackingEnabled() && usableAdvertisingIdentifier(env.advertisingIdentifier()))
        identifier = Text::lowercase(env.advertisingIdentifier());
    else
        identifier = getUUID();
    if (identifier.empty())
        return std::nullopt;
    // A failed write is not retried here: the next request makes another identifier.
    setIdfaString(identifier);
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
    if (!identifier || identifier->empty())
        return false;
    return KeychainHelper::save(itemName, Value(*identifier));
}

std::string KeychainIDFA::getUUID() { return Text::lowercase(Crypto::randomUUID()); }

void KeychainIDFA::deleteIDFA() { KeychainHelper::deleteItem(itemName); }
