/*
 * Checks that FileManager keeps one archived object at a fixed path under the home folder and
 * rebuilds it through the keyed archiver. Summary stands in for that object: it encodes two values
 * and a nested record list, and it registers its class name so that getObject can create it again.
 * Each test runs in its own TempHome. The tests cover an overwrite, an interrupted write that
 * AtomicFile keeps from landing, damaged or unknown-class archives that read as nothing, and the
 * folder being made in an empty home.
 */
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "support/FileManager.h"
#include "tests/support/TempHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A small stand-in for the account summary: values and a nested list of records.
struct Summary : Archivable {
    OptionalValue phone;
    OptionalValue balance;
    std::vector<std::shared_ptr<const Archivable>> records;
    // This name is written into the archive and must match the registration below, or decoding
    // cannot find the class.
    std::string archiveClassName() const override { return "FileManagerTestSummary"; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeValue("phone", phone);
        coder.encodeValue("balance", balance);
        // These keys must match the ones read in initWithCoder.
        coder.encodeRecordList("records", records);
    }
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        phone = coder.decodeValue("phone");
        balance = coder.decodeValue("balance");
        // Decoded records are appended to the existing list, which a freshly made Summary holds
        // empty.
        for (auto& r : coder.decodeRecordList("records"))
            records.push_back(r);
    }
};
// A static registration, made before any test runs, makes the class name known to the unarchiver;
// an unregistered name reads as nothing, as the NoSuchClass case shows.
ArchiveRegistration<Summary> summaryRegistration("FileManagerTestSummary");

std::shared_ptr<Summary> summary(const char* phone, double balance)
{
    auto s = std::make_shared<Summary>();
    s->phone = Value(phone);
    s->balance = Value(balance);
    return s;
}

}

TEST(FileManager, RoundTripsTheSummaryAtItsPath)
{
    testing_support::TempHome home;
    EXPECT_FALSE(FileManager::getObject()); // nothing archived yet
    // The path is built from the temporary home, so each test reads and writes its own archive.
    EXPECT_EQ(FileManager::getFilePath(), home.home() + "/Documents/JsonModel/Login");
    EXPECT_TRUE(std::filesystem::is_directory(home.home() + "/Documents/JsonModel"));

    auto first = summary("13800000000", 12.5);
    first->records.push_back(summary("nested", 1));
    FileManager::saveObjectWith(*first);
    auto read = std::dynamic_pointer_cast<Summary>(FileManager::getObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->phone, Value("13800000000"));
    EXPECT_EQ(read->balance, Value(12.5));
    ASSERT_EQ(read->records.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<const Summary>(read->records[0])->phone, Value("nested"));

    // The next login overwrites it whole.
    FileManager::saveObjectWith(*summary("13900000000\xFF", 0));
    read = std::dynamic_pointer_cast<Summary>(FileManager::getObject());
    ASSERT_TRUE(read);
    // The \xFF byte is not valid UTF-8 and comes back as U+FFFD; the nested record from the first
    // save is gone with the rest.
    EXPECT_EQ(read->phone, Value("13900000000\uFFFD"));
    EXPECT_TRUE(read->records.empty());
}

TEST(FileManager, AnInterruptedWriteKeepsTheOldFileAndADamagedOneReadsAsNothing)
{
    testing_support::TempHome home;
    FileManager::saveObjectWith(*summary("13800000000", 1));
    // The next atomic write fails before its rename, so the temporary file never replaces the
    // archive already saved.
    AtomicFile::failNextWriteBeforeRename();
    FileManager::saveObjectWith(*summary("13900000000", 2));
    auto read = std::dynamic_pointer_cast<Summary>(FileManager::getObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->phone, Value("13800000000"));

    std::string path = FileManager::getFilePath();
    auto whole = *AtomicFile::read(path);
    // Cutting the file in half leaves malformed JSON, which must read as no object rather than
    // throw.
    std::ofstream(path, std::ios::trunc) << whole.substr(0, whole.size() / 2);
    EXPECT_FALSE(FileManager::getObject());
    // A well-formed archive naming a class that was never registered.
    std::ofstream(path, std::ios::trunc) << R"({"archive":1,"root":{"record":{"class":"NoSuchClass","fields":{}}}})";
    EXPECT_FALSE(FileManager::getObject());
}

TEST(FileManager, MakesTheFolderInAFreshHome)
{
    testing_support::TempHome home;
    // With the whole home removed, saveObjectWith must create Documents/JsonModel itself.
    std::filesystem::remove_all(home.home());
    FileManager::saveObjectWith(*summary("13800000000", 1));
    EXPECT_TRUE(FileManager::getObject());
    home.wipeHome(); // a reinstall takes the archive with it
    EXPECT_FALSE(FileManager::getObject());
}
