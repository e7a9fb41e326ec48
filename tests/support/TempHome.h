#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

// A fresh app home and keychain folder in a temporary directory, the manual clock at a
// fixed wall time, empty user defaults, and the main loop cleared. Undone on scope exit.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& root() const { return m_root; }
    std::string home() const;
    std::string keychain() const;
    // What points a child process of the app (the `tallowick` command) at this home and
    // keychain, with no user settings of the machine's: "NAME=value" entries.
    std::vector<std::string> childEnvironment() const;
    // Wipes the home folder as a reinstall would; the keychain stays.
    void wipeHome();
    // The wall time the manual clock starts at: 2026-03-05 14:07:09 local time.
    static std::chrono::system_clock::time_point startWallTime();

private:
    std::string m_root;
};

}
