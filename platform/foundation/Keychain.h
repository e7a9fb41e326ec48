#pragma once

#include <optional>
#include <string>

namespace platform {

// The attributes that find a generic-password item.
struct KeychainQuery {
    std::string itemClass { "genp" };
    std::string service;
    std::string account;
    std::string accessibility { "afterFirstUnlock" };
};

// Generic-password items kept outside the app's home directory, so that wiping the
// home (a reinstall) keeps them. The folder is 0700 and each item file 0600.
class Keychain {
public:
    // Fails (false) when an item with the same service and account exists.
    static bool add(const KeychainQuery&, const std::string& data);
    static std::optional<std::string> copyMatching(const KeychainQuery&);
    static bool deleteMatching(const KeychainQuery&);
    // Test hook: the next add fails as a locked or full keychain would.
    static void failNextAdd();
    static std::string itemPath(const KeychainQuery&);
};

}
