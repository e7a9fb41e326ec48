#pragma once

#include "platform/foundation/AppEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A home and keychain of a bench's own in a fresh temporary folder, so that a bench
// never reads or writes the user's; the folder goes with the object.
class BenchHome {
public:
    explicit BenchHome(const std::string& prefix)
        : m_root((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string())
    {
        if (!::mkdtemp(m_root.data())) {
            m_root.clear();
            return;
        }
        auto& env = platform::AppEnvironment::shared();
        env.setHomeDirectory(m_root + "/home");
        env.setKeychainDirectory(m_root + "/keychain");
        env.setAdvertisingTrackingEnabled(false);
    }
    ~BenchHome()
    {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    // Empty when the folder could not be made.
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};
