#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Text.h"
#include "server/KeychainHelper.h"
#include "server/KeychainIDFA.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <regex>

using namespace platform;

namespace {

bool isLowerCaseUUID(const std::optional<std::string>& text)
{
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return text && std::regex_match(*text, form);
}

}

TEST(KeychainIDFA, IdentifierIsChosenOnceAndThenKept)
{
    const std::string advertising = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    static const struct {
        const char* name;
        bool stored;
        bool tracking;
        std::string advertisingIdentifier;
        bool failWrite;
        const char* expected; // nullptr: a random lower-case UUID
        bool keptAfterwards;
    } cases[] = {
        { "stored", true, true, advertising, false, "stored-identifier", true },
        { "tracking on", false, true, advertising, false, "6d92078a-8246-4ba4-ae5b-76104861e7dc", true },
        { "tracking off", false, false, advertising, false, nullptr, true },
        { "tracking on, identifier withheld", false, true, "00000000-0000-0000-0000-000000000000", false, nullptr, true },
        { "tracking on, no identifier", false, true, "", false, nullptr, true },
        { "failed write", false, false, advertising, true, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempHome home;
        auto& env = AppEnvironment::shared();
        env.setAdvertisingTrackingEnabled(c.tracking);
        env.setAdvertisingIdentifier(c.advertisingIdentifier);
        if (c.stored) {
            ASSERT_TRUE(KeychainIDFA::setIdfaString(std::string("stored-identifier")));
        }
        if (c.failWrite)
            Keychain::failNextWrite();
        auto first = KeychainIDFA::IDFA();
        if (c.expected) {
            EXPECT_EQ(first, c.expected);
        } else {
            EXPECT_TRUE(isLowerCaseUUID(first)) << first.value_or("(nothing)");
            EXPECT_NE(first, Text::lowercase(advertising));
        }
        EXPECT_EQ(KeychainIDFA::getIdfaString() == first, c.keptAfterwards);

        // Whatever tracking does later, a stored identifier stays.
        env.setAdvertisingTrackingEnabled(!c.tracking);
        auto second = KeychainIDFA::IDFA();
        EXPECT_EQ(second == first, c.keptAfterwards);
        EXPECT_EQ(KeychainIDFA::IDFA(), second);
    }
}

TEST(KeychainIDFA, SurvivesAWipedHomeButNotADelete)
{
    testing_support::TempHome home;
    AppEnvironment::shared().setAdvertisingTrackingEnabled(false);
    auto identifier = KeychainIDFA::IDFA();
    home.wipeHome();
    EXPECT_EQ(KeychainIDFA::IDFA(), identifier);
    KeychainIDFA::deleteIDFA();
    EXPECT_FALSE(KeychainIDFA::getIdfaString());
    EXPECT_NE(KeychainIDFA::IDFA(), identifier);
}

TEST(KeychainIDFA, NothingEmptyOrUnreadableCountsAsStored)
{
    testing_support::TempHome home;
    EXPECT_FALSE(KeychainIDFA::setIdfaString(std::nullopt));
    EXPECT_FALSE(KeychainIDFA::setIdfaString(std::string()));
    EXPECT_FALSE(KeychainIDFA::getIdfaString());

    // An item written by hand holding an empty text, then one holding garbage.
    auto query = KeychainHelper::getKeychainQuery("com.kvel.Tallowick.idfa");
    EXPECT_EQ(query.service, "com.kvel.Tallowick.idfa");
    EXPECT_EQ(query.account, "com.kvel.Tallowick.idfa");
    ASSERT_EQ(Keychain::add(query, KeyedArchiver::archivedDataWithRootValue("")), KeychainStatus::Success);
    EXPECT_FALSE(KeychainIDFA::getIdfaString());
    Keychain::deleteMatching(query);
    ASSERT_EQ(Keychain::add(query, "not an archive"), KeychainStatus::Success);
    EXPECT_FALSE(KeychainIDFA::getIdfaString());
    auto made = KeychainIDFA::IDFA();
    EXPECT_TRUE(isLowerCaseUUID(made));
    EXPECT_EQ(KeychainIDFA::getIdfaString(), made);
}

TEST(KeychainHelper, SaveReplacesAndLoadReadsTheArchivedValue)
{
    testing_support::TempHome home;
    EXPECT_FALSE(KeychainHelper::load("item"));
    EXPECT_TRUE(KeychainHelper::save("item", "first"));
    EXPECT_TRUE(KeychainHelper::save("item", Value { { "n", 2 } }));
    EXPECT_EQ(KeychainHelper::load("item"), (Value { { "n", 2 } }));
    EXPECT_EQ(KeyedUnarchiver::unarchiveRootValueWithData(*Keychain::copyMatching(KeychainHelper::getKeychainQuery("item"))), (Value { { "n", 2 } }));
    // A save that fails keeps the old item: removed first, it would be gone.
    Keychain::failNextWrite();
    EXPECT_FALSE(KeychainHelper::save("item", "third"));
    EXPECT_EQ(KeychainHelper::load("item"), (Value { { "n", 2 } }));
    KeychainHelper::deleteItem("item");
    EXPECT_FALSE(KeychainHelper::load("item"));
}
