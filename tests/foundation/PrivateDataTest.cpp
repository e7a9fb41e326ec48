#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "tests/support/EnvironmentChange.h"
#include "tests/support/TempHome.h"
#include "tests/support/WithoutRootRights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testing_support::EnvironmentChange;
using testing_support::TempHome;
using testing_support::WithoutRootRights;

namespace {

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

// The app's folders lie in the user's own home folder: from HOME, else from the
// password database, as other programs find it; never in a folder that every user of
// the machine shares (/tmp), where another user would read the account.
TEST(AppEnvironment, TheFoldersAreInTheUsersHomeFolderEvenWithoutHOME)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir);
    const std::string passwordHome = user->pw_dir;
    static const struct {
        const char* name;
        std::optional<std::string> home;
        std::optional<std::string> dataHome;
        std::string expected; // below the password database's home when it starts with '.'
    } cases[] = {
        { "HOME unset", std::nullopt, std::nullopt, ".local/share" },
        { "HOME empty", std::string(), std::nullopt, ".local/share" },
        { "HOME unset, a relative XDG_DATA_HOME", std::nullopt, std::string("data"), ".local/share" },
        { "HOME set", std::string("/home/someone"), std::nullopt, "/home/someone/.local/share" },
        { "XDG_DATA_HOME set", std::nullopt, std::string("/var/data"), "/var/data" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            EnvironmentChange environment;
            for (const char* name : { "TALLOWICK_HOME", "TALLOWICK_KEYCHAIN_DIR", "TALLOWICK_SETTINGS", "XDG_CONFIG_HOME" })
                environment.set(name, std::nullopt);
            environment.set("HOME", c.home);
            environment.set("XDG_DATA_HOME", c.dataHome);
            AppEnvironment::shared().load();
            std::string base = c.expected.front() == '.' ? passwordHome + "/" + c.expected : c.expected;
            EXPECT_EQ(AppEnvironment::shared().homeDirectory(), base + "/tallowick/home");
            EXPECT_EQ(AppEnvironment::shared().keychainDirectory(), base + "/tallowick/keychain");
        }
        AppEnvironment::shared().load();
    }
}

// What saves cut short by a crash leave goes, and only that: files named as a save's
// temporary files in the folder itself. Look-alikes, a folder or a link of such a name,
// and what lies in a folder below stay.
TEST(AtomicSave, TheLeftoversOfSavesCutShortGoAndNothingElse)
{
    TempHome home;
    const std::string folder = home.home() + "/Documents";
    for (const char* file : { "Login", "defaults.json" }) {
        AtomicFile::failNextWriteBeforeRename();
        EXPECT_FALSE(AtomicFile::write(folder + "/" + file, "the phone number"));
    }
    const auto withLeftovers = namesIn(folder);
    ASSERT_EQ(withLeftovers.size(), 2u);

    static const char* const lookAlikes[] = {
        "Login",
        "Login.tmp-",
        "Login.tmp-ABCDEFGHI",
        "Login.tmp-ABCDEFGHIJK",
        "Login.tmp-ABCDE-GHIJ",
        "Login.TMP-ABCDEFGHIJ",
        "Login.tmp-ABCDEFGHIJ.png",
        ".tmp-ABCDEFGHIJ",
    };
    for (const char* name : lookAlikes)
        std::ofstream(folder + "/" + name) << "kept";
    std::filesystem::create_directories(folder + "/folder.tmp-ABCDEFGHIJ");
    std::filesystem::create_directories(folder + "/below");
    std::ofstream(folder + "/below/Login.tmp-ABCDEFGHIJ") << "kept";
    std::ofstream(home.root() + "/target") << "kept";
    std::filesystem::create_symlink(home.root() + "/target", folder + "/link.tmp-ABCDEFGHIJ");
    const auto before = namesIn(folder);

    EXPECT_EQ(AtomicFile::removeLeftovers(folder), 2);
    auto after = namesIn(folder);
    EXPECT_EQ(after.size(), before.size() - 2);
    for (const auto& name : withLeftovers)
        EXPECT_EQ(std::count(after.begin(), after.end(), name), 0) << name;
    EXPECT_TRUE(std::filesystem::exists(folder + "/below/Login.tmp-ABCDEFGHIJ"));
    EXPECT_TRUE(std::filesystem::exists(home.root() + "/target"));
    EXPECT_EQ(AtomicFile::removeLeftovers(home.home() + "/missing"), 0);
}

// Of two adds of one item at once (two first launches on one keychain), the one in
// place first wins: the other finds it there and leaves it, never replaces it.
TEST(Keychain, OfTwoAddsAtOnceTheFirstInPlaceStays)
{
    TempHome home;
    KeychainQuery query { "genp", "idfa", "idfa", "afterFirstUnlock" };
    KeychainStatus other = KeychainStatus::Failed;
    AtomicFile::beforeNextRename([&] { other = Keychain::add(query, "the other app's"); });
    EXPECT_EQ(Keychain::add(query, "this app's"), KeychainStatus::DuplicateItem);
    EXPECT_EQ(other, KeychainStatus::Success);
    EXPECT_EQ(Keychain::copyMatching(query), "the other app's");
}

// The keychain folder is shared with apps on other homes: what their crashes left goes
// at a start, but not the temporary file of a write under way there, nor that of the
// write check at another app's start (whose app then stopped, its check's file gone).
TEST(Keychain, LeftoversGoButNotAWriteUnderWay)
{
    TempHome home;
    KeychainQuery query { "genp", "idfa", "idfa", "afterFirstUnlock" };
    static const struct {
        const char* name;
        bool (*write)(const KeychainQuery&);
    } writes[] = {
        { "an update", [](const KeychainQuery& q) { return Keychain::update(q, "whole"); } },
        { "a start's write check", [](const KeychainQuery&) { return Keychain::tryWriting() == 0; } },
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        AtomicFile::failNextWriteBeforeRename();
        EXPECT_EQ(Keychain::add(query, "cut short"), KeychainStatus::Failed);
        int removedMeanwhile = -1;
        AtomicFile::beforeNextRename([&] { removedMeanwhile = Keychain::removeLeftovers(); });
        EXPECT_TRUE(w.write(query));
        EXPECT_EQ(removedMeanwhile, 0);
        EXPECT_EQ(Keychain::removeLeftovers(), 1);
        EXPECT_EQ(Keychain::removeLeftovers(), 0);
    }
    EXPECT_EQ(Keychain::copyMatching(query), "whole");
}

// A link in place of the keychain folder's lock is not followed: the lock's open makes
// nothing at the link's target, and the save goes on without it.
TEST(Keychain, ALinkInPlaceOfItsLockIsNotFollowed)
{
    TempHome home;
    std::filesystem::create_directories(home.keychain());
    const std::string target = home.root() + "/made-through-the-link";
    std::filesystem::create_symlink(target, home.keychain() + "/.lock");
    KeychainQuery query { "genp", "idfa", "idfa", "afterFirstUnlock" };
    EXPECT_EQ(Keychain::add(query, "kept"), KeychainStatus::Success);
    EXPECT_EQ(Keychain::removeLeftovers(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_EQ(Keychain::copyMatching(query), "kept");
}

// A keychain folder this user may not read or write: an add and a read fail, each with
// its line on the console, and nothing ends the process (a throwing file call did).
TEST(Keychain, AFolderThisUserMayNotUseGivesALineAndNoCrash)
{
    std::string why;
    if (!WithoutRootRights::available(why))
        GTEST_SKIP() << why;
    TempHome home;
    std::filesystem::create_directories(home.keychain());
    ASSERT_EQ(::chmod(home.root().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(home.keychain().c_str(), 0), 0);
    KeychainQuery query { "genp", "idfa", "idfa", "afterFirstUnlock" };
    EXPECT_EXIT(
        {
            if (!WithoutRootRights::become())
                std::_Exit(3);
            bool failed = Keychain::add(query, "x") == KeychainStatus::Failed && !Keychain::copyMatching(query)
                && !Keychain::update(query, "y");
            std::_Exit(failed ? 0 : 2);
        },
        testing::ExitedWithCode(0),
        "cannot save " + home.keychain() + "/[0-9a-f]+\\.item \\(making its temporary file\\): Permission denied(.|\n)*"
            + "cannot read " + home.keychain() + "/[0-9a-f]+\\.item: Permission denied");
    ::chmod(home.keychain().c_str(), 0700);
}
