/*
 * Checks how the server response models are stored and duplicated. A LoginInfo built from a reply
 * is written to a file with KeyedArchiver and read back with KeyedUnarchiver. Hand-written archive
 * texts show what missing keys and records of foreign classes turn into. SystemDetailModel's key
 * mapping is checked in its archived fields, and copyWithZone is checked for how much a copy
 * shares with its source. The tests share only the reply below; each one builds its own models.
 */
#include "server/LoginBaseClass.h"
#include "server/LoginInfo.h"
#include "server/SystemDetailModel.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::Value;

namespace {
// The reply mixes kinds: "lijin" arrives as text but reads back as the number 12.5, and "id" and
// "account" come once as text and once as a number. The second record leaves keys out and sends
// null for "itemTitle".
const Value loginInfoReply = {
    { "lijin", "12.50" },
    { "todayGain", 1.25 },
    { "friendCount", 3 },
    { "detailInfo", 0 },
    { "inviteKey", 12345 },
    { "duihuanjilu",
        Value::array({
            { { "account", "13800000000" }, { "itemId", 2 }, { "id", "7" }, { "count", 1 }, { "totalPrice", 10 }, { "itemTitle", "支付宝10元" }, { "state", 3 } },
            { { "account", 13800000001 }, { "id", 8 }, { "itemTitle", nullptr }, { "state", "6" } },
        }) },
};
}

// The account summary is archived whole, nested exchange records included, and reads back
// with every value of the JSON kind it arrived as.
TEST(ModelArchive, AccountSummaryRoundTripsThroughItsFileWithItsExchangeRecords)
{
    testing_support::TempHome home;
    auto info = LoginInfo::modelObjectWithDictionary(loginInfoReply);
    const std::string path = home.home() + "/Login";
    // Archiving reports success as a bool; asserting it stops the test before it tries to read a
    // file that was never written.
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(*info, path));

    // Unarchiving returns a base pointer, and the cast gives null if the root was rebuilt as
    // another class; the ASSERT below catches that case.
    auto back = std::dynamic_pointer_cast<LoginInfo>(KeyedUnarchiver::unarchiveObjectWithFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lijin(), 12.5);
    EXPECT_EQ(back->friendCount(), 3);
    // inviteKey keeps the kind it came as: the number 12345, not text.
    EXPECT_EQ(back->inviteKey(), Value(12345));
    ASSERT_EQ(back->duihuanjilu().size(), 2u);
    // The record's "id" is read through duihuanjiluIdentifier and stays the text "7", as sent.
    EXPECT_EQ(back->duihuanjilu()[0]->duihuanjiluIdentifier(), Value("7"));
    EXPECT_EQ(back->duihuanjilu()[0]->itemTitle(), Value("支付宝10元"));
    EXPECT_EQ(back->duihuanjilu()[1]->account(), Value(13800000001));
    // "state" sent as the text "6" reads back as the number 6, so it is converted like lijin,
    // unlike id and account.
    EXPECT_EQ(back->duihuanjilu()[1]->state(), 6);
    // The null itemTitle of the second record reads back as empty.
    EXPECT_FALSE(back->duihuanjilu()[1]->itemTitle());
    // Comparing the whole dictionary form covers every field the spot checks above skip.
    EXPECT_EQ(back->dictionaryRepresentation(), info->dictionaryRepresentation());

    // The profit tab's way of changing it: read, set, write the whole record back.
    back->setLijin(20);
    // Writing the whole record again replaces the file; the second read shows that the new lijin
    // landed and that the nested list survived.
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(*back, path));
    auto again = std::dynamic_pointer_cast<LoginInfo>(KeyedUnarchiver::unarchiveObjectWithFile(path));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lijin(), 20);
    EXPECT_EQ(again->duihuanjilu().size(), 2u);
}

TEST(ModelArchive, AnArchiveLackingKeysReadsZeroAndNothing)
{
    // The archive layout is root.record with a class name and fields, each field wrapped as
    // {"value": ...}. Only "lijin" is given, as text, so every other field falls back: numbers to
    // 0, Values to empty, lists to empty.
    const std::string bare = R"({"archive":1,"root":{"record":{"class":"LoginInfo","fields":{"lijin":{"value":"2.5"}}}}})";
    auto info = std::dynamic_pointer_cast<LoginInfo>(KeyedUnarchiver::unarchiveObjectWithData(bare));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lijin(), 2.5);
    EXPECT_EQ(info->todayGain(), 0);
    EXPECT_FALSE(info->inviteKey());
    EXPECT_TRUE(info->duihuanjilu().empty());

    // A list whose records are of another class keeps only the records it can hold.
    const std::string mixed = R"({"archive":1,"root":{"record":{"class":"LoginInfo","fields":{"duihuanjilu":{"records":[)"
                              R"({"class":"LoginInfo","fields":{}},{"class":"LoginDuihuanjilu","fields":{"count":{"value":4}}},{"class":"Nope"}]}}}}})";
    // The list holds a LoginInfo, a LoginDuihuanjilu and a record of unknown class with no fields;
    // only the LoginDuihuanjilu is kept, which is why count 4 is the one left.
    info = std::dynamic_pointer_cast<LoginInfo>(KeyedUnarchiver::unarchiveObjectWithData(mixed));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->duihuanjilu().size(), 1u);
    EXPECT_EQ(info->duihuanjilu()[0]->count(), 4);
}

TEST(ModelArchive, MessagesArchiveTheirIdAsAidAndKeepEveryValueAsItCame)
{
    auto message = std::make_shared<SystemDetailModel>();
    // "id" lands in aid, a null content stays a null Value rather than empty, "extra" is dropped,
    // and account and time, which are absent, stay empty.
    message->initWithDictionary(Value { { "id", 7 }, { "title", "系统消息" }, { "content", nullptr }, { "extra", "ignored" } });
    EXPECT_EQ(message->aid(), Value(7));
    EXPECT_EQ(message->title(), Value("系统消息"));
    EXPECT_EQ(message->content(), Value(nullptr));
    EXPECT_FALSE(message->account());
    EXPECT_FALSE(message->time());

    const std::string data = KeyedArchiver::archivedData(*message);
    // This reaches into the archive layout at root.record.fields to see which keys were written:
    // aid goes under its own name, not "id", and empty fields are not written at all.
    const Value fields = Value::parse(data)["root"]["record"]["fields"];
    EXPECT_TRUE(fields.contains("aid"));
    EXPECT_FALSE(fields.contains("id"));
    EXPECT_FALSE(fields.contains("extra"));
    EXPECT_FALSE(fields.contains("account"));

    auto back = std::dynamic_pointer_cast<SystemDetailModel>(KeyedUnarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->aid(), Value(7));
    EXPECT_EQ(back->title(), Value("系统消息"));
    EXPECT_EQ(back->content(), Value(nullptr));
    EXPECT_FALSE(back->account());

    auto fromAid = std::make_shared<SystemDetailModel>();
    // aid can also be given directly under "aid"; the text "8" is kept as text.
    fromAid->initWithDictionary(Value { { "aid", "8" } });
    EXPECT_EQ(fromAid->aid(), Value("8"));
}

TEST(ModelCopy, ACopyChangesApartFromItsOriginal)
{
    auto info = LoginInfo::modelObjectWithDictionary(loginInfoReply);
    const Value before = info->dictionaryRepresentation();
    // The copy is a distinct object whose dictionary form equals the original's.
    auto copy = info->copyWithZone();
    ASSERT_NE(copy, info);
    EXPECT_EQ(copy->dictionaryRepresentation(), before);

    copy->setLijin(99);
    copy->setInviteKey(Value("changed"));
    auto records = copy->duihuanjilu();
    records.pop_back();
    // Dropping a record goes through setDuihuanjilu on the copy, and the original's dictionary
    // stays as before.
    copy->setDuihuanjilu(records);
    EXPECT_EQ(info->dictionaryRepresentation(), before);
    // The list is the copy's own, its records are the original's.
    EXPECT_EQ(copy->duihuanjilu()[0], info->duihuanjilu()[0]);

    // A single nested record is copied whole.
    auto reply = LoginBaseClass::modelObjectWithDictionary(Value { { "result", 10000 }, { "info", loginInfoReply } });
    // For LoginBaseClass the nested info is a new object, so setting lijin on the copy's info
    // leaves the original at 12.5. Records in a list are shared instead.
    auto replyCopy = reply->copyWithZone();
    ASSERT_TRUE(replyCopy->info());
    EXPECT_NE(replyCopy->info(), reply->info());
    replyCopy->info()->setLijin(1);
    EXPECT_EQ(reply->info()->lijin(), 12.5);
}
