/*
 * Gives each test a private root made by mkdtemp and points the shared app environment at a home
 * and a keychain folder inside it. It also starts with fresh user defaults and puts the main run
 * loop on a manual clock. The destructor drains the loop before resetting it and deleting the
 * root, so pending work still runs while the folders exist.
 */
#include "tests/support/TempHome.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace testing_support {

TempHome::TempHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tallowick-test-XXXXXX").string();
    // mkdtemp rewrites the trailing X's of the buffer in place, which is why the string's own
    // writable data is passed.
    char* made = ::mkdtemp(pattern.data());
    m_root = made ? made : pattern;
    std::filesystem::create_directories(home());
    auto& env = platform::AppEnvironment::shared();
    env.load();
    env.setHomeDirectory(home());
    env.setKeychainDirectory(keychain());
    env.setServerBaseURL("http://127.0.0.1:1/app188/");
    platform::UserDefaults::resetStandard();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useManualClock(startWallTime());
}

TempHome::~TempHome()
{
    platform::RunLoop::main().runUntilIdle();
    platform::RunLoop::main().reset();
    platform::UserDefaults::resetStandard();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_root, ec);
}

std::string TempHome::home() const { return m_root + "/home"; }
std::string TempHome::keychain() const { return m_root + "/keychain"; }

std::vector<std::string> TempHome::childEnvironment() const
{
    return {
        "TALLOWICK_HOME=" + home(),
        "TALLOWICK_KEYCHAIN_DIR=" + keychain(),
        "TALLOWICK_SETTINGS=" + m_root + "/no-user-settings.json",
        "XDG_CONFIG_HOME=" + m_root + "/config",
        "XDG_DATA_HOME=" + m_root + "/data",
    };
}

void TempHome::wipeHome()
{
    std::error_code ec;
    std::filesystem::remove_all(home(), ec);
    std::filesystem::create_directories(home());
    platform::UserDefaults::resetStandard();
}

std::chrono::system_clock::time_point TempHome::startWallTime()
{
    std::tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    // tm_year counts from 1900 and tm_mon from zero. Setting tm_isdst to -1 lets mktime decide
    // daylight saving, so the result is a local wall time.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}
