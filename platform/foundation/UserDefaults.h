#pragma once

#include "platform/foundation/Values.h"

#include <string>

namespace platform {

// A persistent key → value store in the app's home directory
// (Library/Preferences/<bundle identifier>.json), with a registration domain that
// answers for keys never stored and is itself never written. The file is read once and
// rewritten whole from what is in memory at each save, so it must have one writer: the
// app that holds the home's lock (HomeLock). A second app on the home is turned away at
// its start, before it reads the file, so that no app saves over keys that another
// saved after it read them.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Forgets what is in memory; the next access reads the file of the current home
    // directory again (a new launch, or a test's new home).
    static void resetStandard();

    OptionalValue objectForKey(const std::string& key);
    void setObject(const std::string& key, OptionalValue value); // nothing removes the key
    void removeObject(const std::string& key);
    void registerDefaults(const Value& dictionary);
    // Writes the whole store to its file atomically. Answers whether it was written.
    bool synchronize();
    std::string filePath() const;

private:
    void loadIfNeeded();
    bool m_loaded { false };
    Value m_values = Value::object();
    Value m_registered = Value::object();
};

}
