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

// What an add came to, as the platform keychain answers it.
enum class KeychainStatus { Success, DuplicateItem, Failed };

// Generic-password items kept outside the app's home directory, so that wiping the
// home (a reinstall) keeps them. The folder is 0700 and each item file 0600. Apps on
// other homes may share the folder (the keychain folder is one per user unless the
// home is given): an add is one step that only one of them wins, and every write puts
// a whole item in place or leaves the old one.
class Keychain {
public:
    // Adds the item unless one with the same service and account exists (DuplicateItem).
    static KeychainStatus add(const KeychainQuery&, const std::string& data);
    // Puts the data in the item, adding the item when there is none. A failed update
    // keeps the item as it was.
    static bool update(const KeychainQuery&, const std::string& data);
    static std::optional<std::string> copyMatching(const KeychainQuery&);
    static bool deleteMatching(const KeychainQuery&);
    // Whether an item can be saved in the folder now: a file is made, written, flushed
    // and removed there as one of the folder's writers, so that an app cleaning up the
    // folder meanwhile leaves it alone. Returns 0 or the cause, as the disk gave it.
    static int tryWriting();
    // Removes what writes cut short by a crash left in the folder; not while another
    // app is writing there. Returns how many went.
    static int removeLeftovers();
    // Test hook: the next add or update fails as a locked or full keychain would.
    static void failNextWrite();
    static std::string itemPath(const KeychainQuery&);
};

}
