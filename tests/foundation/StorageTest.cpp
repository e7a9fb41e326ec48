/*
 * Exercises the storage helpers. It checks that UserDefaults survive a reset of the shared
 * instance, that KeyedArchive round-trips a nested Archivable, that Keychain item files outlive
 * the home directory and keep private modes, and that DateFormat patterns format, parse and reject
 * impossible dates. Each test runs inside a TempHome, so files land in a throwaway directory.
 * Failure hooks on AtomicFile and Keychain make the next write fail, so the tests can see what is
 * left on disk. Damaged text is written straight into the files to check that readers turn it into
 * an absent result.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

// An archivable test record that writes two plain values, one nested record and a record list
// under fixed keys. initWithCoder reads the same keys back, so a key renamed on one side only
// would decode as absent.
struct Pet : Archivable {
    OptionalValue name;
    OptionalValue age;
    std::shared_ptr<Pet> friendPet;
    std::vector<std::shared_ptr<const Archivable>> toys;
    std::string archiveClassName() const override { return "Pet"; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeValue("name", name);
        coder.encodeValue("age", age);
        coder.encodeRecord("friend", friendPet);
        coder.encodeRecordList("toys", toys);
    }
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        name = coder.decodeValue("name");
        age = coder.decodeValue("age");
        // The cast gives null if the decoded record is not a Pet, so a friend of another class
        // reads as no friend.
        friendPet = std::dynamic_pointer_cast<Pet>(coder.decodeRecord("friend"));
        for (auto& t : coder.decodeRecordList("toys"))
            toys.push_back(t);
    }
};
// Ties the class name written by archiveClassName to this type, so the unarchiver can build a Pet
// from the name stored in the file. A name with no registration, like "Unknown" below, decodes to
// nothing.
ArchiveRegistration<Pet> petRegistration("Pet");

}

TEST(UserDefaults, SurviveARelaunchAndKeepRegisteredDefaultsOutOfTheFile)
{
    testing_support::TempHome home;
    auto& defaults = UserDefaults::standard();
    // Registered defaults answer reads but are not written by synchronize, which the check after
    // the reset confirms.
    defaults.registerDefaults({ { "UserAgent", "agent" } });
    defaults.setObject("phoneNumber", Value("13800000000"));
    defaults.setObject("lijin", Value(5));
    defaults.setObject("gone", Value("x"));
    // Setting nullopt removes the key, so it is absent after the reload rather than stored as
    // null.
    defaults.setObject("gone", std::nullopt);
    ASSERT_TRUE(defaults.synchronize());

    // Dropping the shared instance makes the next standard() read the file from disk again, which
    // stands in for a relaunch.
    UserDefaults::resetStandard();
    auto& again = UserDefaults::standard();
    EXPECT_EQ(again.objectForKey("phoneNumber"), Value("13800000000"));
    EXPECT_EQ(again.objectForKey("lijin"), Value(5));
    EXPECT_FALSE(again.objectForKey("gone"));
    EXPECT_FALSE(again.objectForKey("UserAgent")); // registration is not stored
}

TEST(UserDefaults, DamagedOrTornFileReadsAsEmptyAndIsReportedOnce)
{
    testing_support::TempHome home;
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    auto& defaults = UserDefaults::standard();
    defaults.setObject("isGuided", Value("YES"));
    defaults.synchronize();
    // A crash after the temporary file is written leaves the old file whole.
    defaults.setObject("isLogined", Value("YES"));
    // The next synchronize fails after the temporary file is written and before it replaces the
    // real file. As a result, the earlier value survives and the unsaved one is lost.
    AtomicFile::failNextWriteBeforeRename();
    EXPECT_FALSE(defaults.synchronize());
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().objectForKey("isGuided"), Value("YES"));
    EXPECT_FALSE(UserDefaults::standard().objectForKey("isLogined"));

    // Writes truncated JSON over the file. After the reset the whole file reads as empty, not as a
    // partial dictionary.
    std::ofstream(UserDefaults::standard().filePath()) << "{\"isGuided\": \"YE";
    UserDefaults::resetStandard();
    EXPECT_FALSE(UserDefaults::standard().objectForKey("isGuided"));
    EXPECT_FALSE(UserDefaults::standard().objectForKey("other"));
    Log::setSink(nullptr);
    // The damage is reported in exactly one log line, even though the damaged file is read through
    // the standard instance more than once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("damaged") != std::string::npos; }), 1);
}

TEST(KeyedArchive, RoundTripsNestedRecordsAndKeepsNothingApartFromNull)
{
    testing_support::TempHome home;
    Pet pet;
    pet.name = Value("小白");
    // Value(nullptr) is a stored JSON null, distinct from an unset OptionalValue. Below, this age
    // comes back as null, while the friend's unset age comes back absent.
    pet.age = Value(nullptr);
    auto other = std::make_shared<Pet>();
    other->name = Value(3.5);
    pet.friendPet = other;
    // The same Pet appears twice in the list and once as the friend. Only the count of two is
    // checked, not whether they decode to one shared object.
    pet.toys = { other, other };
    std::string path = home.home() + "/pet";
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(pet, path));

    auto back = std::dynamic_pointer_cast<Pet>(KeyedUnarchiver::unarchiveObjectWithFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, Value("小白"));
    ASSERT_TRUE(back->age);
    EXPECT_TRUE(back->age->is_null());
    ASSERT_TRUE(back->friendPet);
    EXPECT_EQ(back->friendPet->name, Value(3.5));
    EXPECT_FALSE(back->friendPet->age); // never written: nothing, not null
    EXPECT_EQ(back->toys.size(), 2u);

    // Empty text, unclosed JSON, a non-object root and an unregistered class name each unarchive
    // to null.
    for (const char* damaged : { "", "{", "[1]", "{\"root\":{\"record\":{\"class\":\"Unknown\"}}}" }) {
        std::ofstream(path, std::ios::trunc) << damaged;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(path)) << damaged;
    }
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(home.home() + "/missing"));
    // A bare value also round-trips through in-memory data without any file.
    EXPECT_EQ(KeyedUnarchiver::unarchiveRootValueWithData(KeyedArchiver::archivedDataWithRootValue("id")), Value("id"));
}

TEST(Keychain, ItemsOutliveAWipedHomeAndArePrivate)
{
    testing_support::TempHome home;
    KeychainQuery query { "genp", "com.example.item", "com.example.item", "afterFirstUnlock" };
    ASSERT_EQ(Keychain::add(query, "secret"), KeychainStatus::Success);
    // A second add with the same query is refused, and the first secret stays, as the read after
    // the wipe shows.
    EXPECT_EQ(Keychain::add(query, "again"), KeychainStatus::DuplicateItem);
    // Clearing the home directory leaves the item, which is kept in the separate keychain
    // directory.
    home.wipeHome();
    EXPECT_EQ(Keychain::copyMatching(query), "secret");
    struct stat st {};
    ASSERT_EQ(::stat(home.keychain().c_str(), &st), 0);
    // The keychain directory is owner-only (0700) and each item file is owner read and write only
    // (0600).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Keychain::itemPath(query).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(Keychain::deleteMatching(query));
    EXPECT_FALSE(Keychain::copyMatching(query));
    // A failed write leaves no item behind, so the later lookup finds nothing.
    Keychain::failNextWrite();
    EXPECT_EQ(Keychain::add(query, "x"), KeychainStatus::Failed);
    EXPECT_FALSE(Keychain::copyMatching(query));
}

// Whatever the damage to an item's file, it reads as no item.
TEST(Keychain, ADamagedItemReadsAsNone)
{
    testing_support::TempHome home;
    KeychainQuery query { "genp", "svc", "acct", "afterFirstUnlock" };
    ASSERT_EQ(Keychain::add(query, "s"), KeychainStatus::Success);
    // The damage covers empty text, unclosed JSON, a non-object root, data of the wrong type or
    // shape, service or account fields of the wrong type, and a service that differs from the
    // query.
    static const char* const damaged[] = {
        "",
        R"({"service":"svc","account":"acct","data":"73")",
        "[1]",
        R"({"service":"svc","account":"acct","data":7})",
        R"({"service":"svc","account":"acct","data":"7"})",
        R"({"service":"svc","account":"acct","data":"zz"})",
        R"({"service":1,"account":"acct","data":"73"})",
        R"({"service":"svc","account":{"a":[]},"data":"73"})",
        R"({"service":"other","account":"acct","data":"73"})",
    };
    for (const char* text : damaged) {
        // Writing through AtomicFile at the item's own path replaces the stored item directly.
        ASSERT_TRUE(AtomicFile::write(Keychain::itemPath(query), text));
        EXPECT_FALSE(Keychain::copyMatching(query)) << text;
    }
    // A well-formed item with matching service and account reads back as the secret. This shows
    // that each rejection above came from the damage alone.
    ASSERT_TRUE(AtomicFile::write(Keychain::itemPath(query), R"({"service":"svc","account":"acct","data":"73"})"));
    EXPECT_EQ(Keychain::copyMatching(query), "s");
}

TEST(DateFormat, PatternsRoundTripAndRejectImpossibleDates)
{
    testing_support::TempHome home;
    // now() gives the same instant on every run here, as the fixed strings show. Parsing the
    // matching text gives that instant back.
    auto now = DateFormat::now();
    EXPECT_EQ(DateFormat::format(now, "yyyyMMddHHmmss"), "20260305140709");
    EXPECT_EQ(DateFormat::format(now, "yyMMdd"), "260305");
    EXPECT_EQ(DateFormat::format(now, "MM-dd HH:mm"), "03-05 14:07");
    auto parsed = DateFormat::parse("2026-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, now);
    // A day the month lacks, a thirteenth month, and text shorter than the pattern all fail. The
    // leap day passes, so validation takes leap years into account.
    EXPECT_FALSE(DateFormat::parse("2026-02-30 12:01:01", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_FALSE(DateFormat::parse("2026-13-01 12:01:01", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_FALSE(DateFormat::parse("2026-03-05", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(DateFormat::parse("2024-02-29 12:01:01", "yyyy-MM-dd HH:mm:ss"));
}
