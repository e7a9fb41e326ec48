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
    // One write in place of a removal and an add: removed first, the item would be gone
    // when the add then failed.
    return Keychain::update(getKeychainQuery(name), KeyedArchiver::archivedDataWithRootValue(data));
}

KeychainStatus KeychainHelper::add(const std::string& name, const Value& data)
{
    return Keychain::add(getKeychainQuery(name), KeyedArchiver::archivedDataWithRootValue(data));
}

OptionalValue KeychainHelper::load(const std::string& name)
{
    auto data = Keychain::copyMatching(getKeychainQuery(name));
    if (!data)
        return std::nullopt;
    return KeyedUnarchiver::unarchiveRootValueWithData(*data);
}

void KeychainHelper::deleteItem(const std::string& name) { Keychain::deleteMatching(getKeychainQuery(name)); }
