#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "support/FileManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/WithoutRootRights.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace testing_support;

namespace {

// The environment of a child app on these folders, the rest as TempHome gives it.
std::vector<std::string> environmentFor(const TempHome& home, const std::string& appHome, const std::string& keychain)
{
    std::vector<std::string> environment;
    for (const auto& entry : home.childEnvironment()) {
        if (entry.rfind("TALLOWICK_HOME=", 0) == 0)
            environment.push_back("TALLOWICK_HOME=" + appHome);
        else if (entry.rfind("TALLOWICK_KEYCHAIN_DIR=", 0) == 0)
            environment.push_back("TALLOWICK_KEYCHAIN_DIR=" + keychain);
        else
            environment.push_back(entry);
    }
    return environment;
}

// The environment of a child app whose home and keychain folder are the ones the app
// names itself, in $XDG_DATA_HOME (TempHome's `data`).
std::vector<std::string> appNamedFolders(const TempHome& home)
{
    std::vector<std::string> environment;
    for (const auto& entry : home.childEnvironment())
        if (entry.rfind("TALLOWICK_HOME=", 0) != 0 && entry.rfind("TALLOWICK_KEYCHAIN_DIR=", 0) != 0)
            environment.push_back(entry);
    environment.push_back("TALLOWICK_HOME");
    environment.push_back("TALLOWICK_KEYCHAIN_DIR");
    return environment;
}

// The command, headless, playing two steps against the server.
std::vector<std::string> headless(const TempHome& home, const std::string& serverURL)
{
    std::string script = home.root() + "/start.script";
    std::ofstream(script) << "wait 1\nshot start\n";
    return { TALLOWICK_BINARY, "--headless", "--script", script, "--shots", home.root() + "/shots", "--server", serverURL };
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// Every folder below the folders (and they) that is not 0700, and every file not 0600.
std::vector<std::string> notTheUsersAlone(const std::vector<std::string>& folders)
{
    std::vector<std::string> found;
    for (const auto& folder : folders) {
        if (modeOf(folder) != 0700)
            found.push_back(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            unsigned mode = modeOf(entry.path().string());
            if (mode != (entry.is_directory() ? 0700u : 0600u))
                found.push_back(entry.path().string() + " " + std::to_string(mode));
        }
    }
    return found;
}

// The process's umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask)
        : m_before(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

}

// A first start under the usual umask (022) makes the home and the keychain folder, and
// every file in them, the user's alone: they hold the phone number, the payout account
// and the device identifier. A later start and save keep it so, also for the folders
// and a file that an older version left readable by all. Folders were 0755 and files
// 0644.
TEST(HomeAtStart, AFreshHomeIsTheUsersAloneAndSavesKeepItSo)
{
    TempHome home;
    Umask usual(022);
    LoopbackServer server;
    server.replyToAction("getConfig", ScriptedReply::json(R"({"config":{"inviteLijin":2}})"));
    const std::string appHome = home.root() + "/data/tallowick/home";
    const std::string keychain = home.root() + "/data/tallowick/keychain";
    auto environment = appNamedFolders(home);

    auto first = ChildProcess::run(headless(home, server.appBaseURL()), environment);
    ASSERT_EQ(first.status, 0) << first.output;
    platform::AppEnvironment::shared().setHomeDirectory(appHome);
    const std::string defaults = platform::UserDefaults::standard().filePath();
    ASSERT_TRUE(std::filesystem::exists(defaults));
    ASSERT_FALSE(std::filesystem::is_empty(keychain));
    EXPECT_EQ(modeOf(home.root() + "/data"), 0700u);
    EXPECT_EQ(notTheUsersAlone({ appHome, keychain }), std::vector<std::string> {});

    // As an older version left them.
    for (const auto& folder : { appHome, keychain })
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(defaults.c_str(), 0644), 0);
    server.replyToAction("getConfig", ScriptedReply::json(R"({"config":{"inviteLijin":3}})"));
    auto second = ChildProcess::run(headless(home, server.appBaseURL()), environment);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(platform::AtomicFile::read(defaults).value_or("").find("\"lijin\": 3"), std::string::npos) << "saved again";
    EXPECT_EQ(notTheUsersAlone({ appHome, keychain }), std::vector<std::string> {});
}

// A folder the user named may hold more than the app's: the user's home folder, or /tmp
// with its 1777 that lets every user make files there. The app makes it when it is
// missing, but never changes the mode of one that is there, whichever way it was named;
// the folder the app names itself beside it is the user's alone at each start. Each
// named folder was made 0700: `--home ~` closed the user's home folder to others and,
// as root, `--home /tmp` took /tmp's 1777.
TEST(HomeAtStart, AFolderTheUserNamedKeepsItsMode)
{
    enum class Way { Option, HomeVariable, KeychainVariable, SettingsHome, SettingsKeychain };
    static const struct {
        const char* name;
        Way way;
        unsigned mode; // 0: not there yet, made by the app
    } cases[] = {
        { "--home", Way::Option, 01777 },
        { "--home on a folder not there yet", Way::Option, 0 },
        { "TALLOWICK_HOME", Way::HomeVariable, 0755 },
        { "TALLOWICK_KEYCHAIN_DIR", Way::KeychainVariable, 0750 },
        { "homeDirectory in the user's settings file", Way::SettingsHome, 0711 },
        { "keychainDirectory in the user's settings file", Way::SettingsKeychain, 0755 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        Umask usual(022);
        LoopbackServer server;
        const std::string named = home.root() + "/named";
        const std::string settings = home.root() + "/settings.json";
        auto environment = appNamedFolders(home);
        environment.push_back("TALLOWICK_SETTINGS=" + settings);
        auto command = headless(home, server.appBaseURL());
        // The folder the app names itself beside the user's, as an older version left it.
        const bool namesTheKeychain = c.way == Way::KeychainVariable || c.way == Way::SettingsKeychain;
        std::string appNamed = home.root() + "/data/tallowick/" + (namesTheKeychain ? "home" : "keychain");
        switch (c.way) {
        case Way::Option:
            command.insert(command.end(), { "--home", named });
            appNamed = named + ".keychain";
            break;
        case Way::HomeVariable:
            environment.push_back("TALLOWICK_HOME=" + named);
            break;
        case Way::KeychainVariable:
            environment.push_back("TALLOWICK_KEYCHAIN_DIR=" + named);
            break;
        case Way::SettingsHome:
            std::ofstream(settings) << R"({"homeDirectory":")" << named << R"("})";
            break;
        case Way::SettingsKeychain:
            std::ofstream(settings) << R"({"keychainDirectory":")" << named << R"("})";
            break;
        }
        std::filesystem::create_directories(appNamed);
        ASSERT_EQ(::chmod(appNamed.c_str(), 0755), 0);
        if (c.mode != 0) {
            std::filesystem::create_directories(named);
            ASSERT_EQ(::chmod(named.c_str(), c.mode), 0);
        }

        auto run = ChildProcess::run(command, environment);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_FALSE(std::filesystem::is_empty(named)) << "the app used the folder";
        EXPECT_EQ(modeOf(named), c.mode != 0 ? c.mode : 0700u) << std::oct << modeOf(named);
        EXPECT_EQ(modeOf(appNamed), 0700u) << std::oct << modeOf(appNamed);
    }
}

// Saves cut short by a crash (kill -9) leave their temporary files, copies of the phone
// number and the payout account that outlived the logout that removed them. The next
// start removes them from the app's folders, and nothing else there.
TEST(HomeAtStart, TheTemporaryFilesOfSavesCutShortGoAtTheNextStart)
{
    TempHome home;
    using platform::AtomicFile;
    const std::string defaults = platform::UserDefaults::standard().filePath();
    const std::string files[] = { defaults, FileManager::getFilePath(), home.home() + "/other" };
    for (const auto& file : files) {
        AtomicFile::failNextWriteBeforeRename();
        ASSERT_FALSE(AtomicFile::write(file, "13800138000"));
    }
    AtomicFile::failNextWriteBeforeRename();
    ASSERT_EQ(platform::Keychain::update({ "genp", "idfa", "idfa", "afterFirstUnlock" }, "id"), false);
    auto leftovers = [&] {
        std::vector<std::string> found;
        for (const auto& folder : { home.home(), home.keychain() })
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                    found.push_back(entry.path().string());
        return found;
    };
    const std::string lookAlike = home.home() + "/notes.tmp-kept";
    std::ofstream(lookAlike) << "kept";
    ASSERT_EQ(leftovers().size(), 5u);

    LoopbackServer server;
    auto run = ChildProcess::run(headless(home, server.appBaseURL()), home.childEnvironment());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tallowick: removed 4 temporary files of saves cut short in " + home.home() + " and " + home.keychain()),
        std::string::npos)
        << run.output;
    EXPECT_EQ(leftovers(), std::vector<std::string> { lookAlike });
}

// A folder the app cannot use, for a user without root's rights: the launch stops at
// once with a line that says which folder, why (the system's own cause) and what to do,
// before any request and without writing anything. Each went on before: registration
// then login failed with a new device identifier at each request, and a keychain folder
// the user could not read ended the app with an uncaught exception.
TEST(HomeAtStart, AFolderThisUserMayNotUseStopsTheLaunchWithItsLine)
{
    std::string why;
    if (!WithoutRootRights::available(why))
        GTEST_SKIP() << why;
    const std::string mayNotWrite = "Permission denied; this user may not write there; give it to this user, or ";
    const bool asRoot = ::geteuid() == 0;
    enum class Home { OtherUsers, ReadableOnly, Own };
    static const struct {
        const char* name;
        Home home;
        bool keychainOtherUsers;
        std::string says; // "$H" is the home, "$K" the keychain folder
    } cases[] = {
        { "a home of another user", Home::OtherUsers, false,
            "tallowick: cannot write in the home $H (its lock, $H/lock): " + mayNotWrite + "start with --home on a folder you can write" },
        { "a home this user may read only", Home::ReadableOnly, false,
            "tallowick: cannot write in the home $H (its lock, $H/lock): " + mayNotWrite + "start with --home on a folder you can write" },
        { "a keychain folder this user may not read or write", Home::Own, true,
            "tallowick: cannot write in the keychain folder $K: " + mayNotWrite + "set TALLOWICK_KEYCHAIN_DIR to a folder you can write" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        ASSERT_EQ(::chmod(home.root().c_str(), 0755), 0);
        const std::string keychain = home.keychain();
        std::filesystem::create_directories(keychain);
        // Another user's folder: root's, when the app runs as nobody; else one its own
        // user may not enter.
        auto takeAway = [&](const std::string& path) {
            return asRoot ? ::chmod(path.c_str(), 0700) == 0 : ::chmod(path.c_str(), 0) == 0;
        };
        auto give = [](const std::string& path) { return ::chown(path.c_str(), WithoutRootRights::uid(), WithoutRootRights::gid()) == 0; };
        switch (c.home) {
        case Home::OtherUsers:
            ASSERT_TRUE(takeAway(home.home()));
            break;
        case Home::ReadableOnly:
            ASSERT_EQ(::chmod(home.home().c_str(), 0555), 0);
            break;
        case Home::Own:
            ASSERT_TRUE(give(home.home()));
            break;
        }
        ASSERT_TRUE(c.keychainOtherUsers ? takeAway(keychain) : give(keychain));
        // The folder at fault is left as it was; a home that can be used was claimed.
        const std::string untouched = c.keychainOtherUsers ? keychain : home.home();
        const FolderSnapshot before({ untouched });
        LoopbackServer server;
        auto run = ChildProcess::run(WithoutRootRights::command(headless(home, server.appBaseURL())), home.childEnvironment());

        std::string says = c.says;
        for (const auto& [mark, path] : { std::pair { std::string("$H"), home.home() }, std::pair { std::string("$K"), keychain } })
            for (auto at = says.find(mark); at != std::string::npos; at = says.find(mark, at + path.size()))
                says.replace(at, mark.size(), path);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << run.output;
        EXPECT_EQ(server.requestCount(), 0u);
        const FolderSnapshot after({ untouched });
        EXPECT_TRUE(after == before) << "before:\n" << before.describe() << "after:\n" << after.describe();
        ::chmod(home.home().c_str(), 0700);
        ::chmod(keychain.c_str(), 0700);
    }
}

// Without HOME (and no --home), the app's folders are in the home folder that the
// password database gives the user, as other programs take it; they went to
// .local/share in the system's temporary folder, where every user of the machine
// reached them and a second user read the first one's account. Run as a user whose
// entry names a home folder that is not there (nobody's /nonexistent), the launch stops
// naming it. Only a test run as root can do that: as any other user, the app would take
// that user's own home folder.
TEST(HomeAtStart, WithoutHOMETheHomeIsThePasswordDatabasesEntry)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the app as another user (nobody): as this user, the app would take this user's own home folder";
    std::string why;
    if (!WithoutRootRights::available(why))
        GTEST_SKIP() << why;
    const passwd* nobody = ::getpwuid(WithoutRootRights::uid());
    ASSERT_TRUE(nobody && nobody->pw_dir);
    const std::string userHome = nobody->pw_dir;
    TempHome home;
    // Its script readable by nobody, so that an app that took another folder would go on.
    ASSERT_EQ(::chmod(home.root().c_str(), 0755), 0);
    auto environment = home.childEnvironment();
    std::erase_if(environment, [](const std::string& entry) {
        return entry.rfind("TALLOWICK_HOME=", 0) == 0 || entry.rfind("TALLOWICK_KEYCHAIN_DIR=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0;
    });
    for (const char* name : { "HOME", "TALLOWICK_HOME", "TALLOWICK_KEYCHAIN_DIR", "XDG_DATA_HOME" })
        environment.push_back(name);
    LoopbackServer server;
    auto run = ChildProcess::run(WithoutRootRights::command(headless(home, server.appBaseURL())), environment);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("tallowick: cannot make the home " + userHome + "/.local/share/tallowick/home: "), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("/tmp/.local"), std::string::npos) << run.output;
    EXPECT_EQ(server.requestCount(), 0u);
}

// A link named `lock` in the home, to a file of the user's or to nowhere: the app opened
// it as its lock, truncated its target (or made one where it pointed) and wrote its
// process id there. The launch stops instead, saying so, and leaves the link and its
// target as they were.
TEST(HomeAtStart, ALinkInPlaceOfTheLockStopsTheLaunch)
{
    static const struct {
        const char* name;
        bool targetThere;
    } cases[] = {
        { "a link to a file of the user's", true },
        { "a link to nowhere", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const std::string target = home.root() + "/notes.txt";
        if (c.targetThere)
            std::ofstream(target) << "the user's notes\n";
        const std::string lock = home.home() + "/lock";
        std::filesystem::create_symlink(target, lock);
        LoopbackServer server;
        auto run = ChildProcess::run(headless(home, server.appBaseURL()), home.childEnvironment());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("tallowick: cannot lock the home " + home.home() + ": its lock " + lock
                      + " is a symbolic link, which the app does not follow; remove the link, or start with --home on another folder"),
            std::string::npos)
            << run.output;
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_TRUE(std::filesystem::is_symlink(lock));
        if (c.targetThere)
            EXPECT_EQ(platform::AtomicFile::read(target), "the user's notes\n");
        else
            EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// A home on a disk that cannot take a save at the first start, read-only or full: the
// launch stops with the disk's own cause and what to do. A read-only home was named
// "No such file or directory", and a full one only showed as a login refused.
TEST(HomeAtStart, AHomeOnADiskThatTakesNoSaveStopsTheLaunchWithTheDisksCause)
{
    TempHome home;
    // A mount namespace of this thread's own: the small file systems are seen here and
    // by the apps started from here only, and go with the process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a file system of the test's own here: " << std::strerror(errno);
    static const struct {
        const char* name;
        std::function<bool(const std::string& disk)> make;
        std::string says; // "$H" is the home
    } cases[] = {
        { "read-only",
            [](const std::string& disk) {
                return ::mount("tallowick-ro", disk.c_str(), "tmpfs", 0, "size=256k") == 0
                    && std::filesystem::create_directory(disk + "/home")
                    && ::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            },
            "tallowick: cannot write in the home $H (its lock, $H/lock): Read-only file system; its file system is read-only; "
            "start with --home on a folder you can write" },
        { "full",
            [](const std::string& disk) {
                if (::mount("tallowick-full", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
                    return false;
                std::filesystem::create_directory(disk + "/home");
                std::ofstream filler(disk + "/filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), block.size()) && filler.flush()) { }
                return true;
            },
            "tallowick: cannot write in the home $H: No space left on device; its disk is full; free some space there, or "
            "start with --home on a folder you can write" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string disk = home.root() + "/" + c.name;
        std::filesystem::create_directories(disk);
        if (!c.make(disk))
            GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
        struct Unmount {
            std::string at;
            ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
        } unmount { disk };
        const std::string appHome = disk + "/home";
        LoopbackServer server;
        auto run = ChildProcess::run(headless(home, server.appBaseURL()), environmentFor(home, appHome, home.keychain()));
        std::string says = c.says;
        for (auto at = says.find("$H"); at != std::string::npos; at = says.find("$H", at + appHome.size()))
            says.replace(at, 2, appHome);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_EQ(server.requestCount(), 0u);
    }
}
