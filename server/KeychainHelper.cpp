#include "server/KeychainHelper.h"

#include "platform/foundation/KeyedArchive.h"

using namespace platform;

KeychainQuery KeychainHelper::getKeychainQuery(const std::string& name)
{
    KeychainQuery query;
    query.itemClass = "genp";
    query.service = name;
    query.account = name;
    query.accessibility = "afterFirstUnlock";
    return query;
}

bool KeychainHelper::save(const std::string& name, const Value& data)
{
    KeychainQuery query = getKeychainQuery(name);
    Keychain::deleteMatching(query);
    return Keychain::add(query, KeyedArchiver::archivedDataWithRootValue(data));
}

OptionalValue KeychainHelper::load(const std::string& name)
{
    auto data = Keychain::copyMatching(getKeychainQuery(name));
    if (!data)
        return std::nullopt;
    return KeyedUnarchiver::unarchiveRootValueWithData(*data);
}

void KeychainHelper::deleteItem(const std::string& name) { Keychain::deleteMatching(getKeychainQuery(name)); }
