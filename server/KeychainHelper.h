#pragma once

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Values.h"

#include <string>

// One generic-password keychain item per name, holding a keyed archive of a value.
class KeychainHelper {
public:
    // Service and account are both the name.
    static platform::KeychainQuery getKeychainQuery(const std::string& name);
    // Replaces the item, or adds it. Answers whether the new item was written; when not,
    // the old item stays as it was.
    static bool save(const std::string& name, const platform::Value& data);
    // Adds the item only where there is none.
    static platform::KeychainStatus add(const std::string& name, const platform::Value& data);
    // The stored value, or nothing when there is no item or it cannot be read.
    static platform::OptionalValue load(const std::string& name);
    static void deleteItem(const std::string& name);
};
