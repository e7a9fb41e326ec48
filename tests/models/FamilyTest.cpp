/*
 * Runs every listed response model class through the same checks, driven by each class's field
 * table T::fields(). sampleRecord builds a reply with a value for every key of the table, matched
 * to that field's kind. checkMember feeds this reply through modelObjectWithDictionary,
 * dictionaryRepresentation, description, the keyed archive and copyWithZone, and compares each
 * result with the dictionary form. The second test checks that the reply keys "id" and
 * "description" reach each class's differently named accessors and go back out under the reply's
 * keys.
 */
#include "server/AdverAdList.h"
#include "server/AppDetailAppad.h"
#include "server/AppDetailMissionList.h"
#include "server/CommodityDetailItem.h"
#include "server/DownListAppads.h"
#include "server/DownListMissionList.h"
#include "server/ExchangeResultModel.h"
#include "server/HotListHuoDongList.h"
#include "server/LoginBaseClass.h"
#include "server/LoginDuihuanjilu.h"
#include "server/LoginInfo.h"
#include "server/MissionList.h"
#include "server/MoneyRecord.h"
#include "server/ProfitImgsAppads.h"
#include "server/RecListAppads.h"
#include "server/ShareConfig.h"
#include "server/ShareJfqList.h"
#include "server/SystemDetailModel.h"
#include "server/VersionModel.h"
#include "server/WXinShareListAds.h"
#include "server/extractModel.h"

#include <functional>
#include <gtest/gtest.h>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::OptionalValue;
using platform::Value;

namespace {

// A record with every key of T's table, texts alternating between texts and numbers (the
// server sends both), lists mixing objects with other elements, and a key T does not know.
template<typename T>
Value sampleRecord()
{
    // Every model must drop this key; checkMember asserts that it is absent and that the
    // dictionary has exactly one entry per field.
    Value record = { { "unknownKey", "ignored" } };
    // n counts fields from 1 in table order; checkMember counts the same way, so both loops must
    // walk the table identically for the expected values to line up.
    int n = 0;
    for (const auto& field : T::fields().fields()) {
        ++n;
        switch (field.kind()) {
        case FieldKind::Double:
            // A Double field gets text such as "3.25元" when it is the third field; the model must
            // take the leading number, and checkMember expects 3.25 (n + 0.25).
            record[field.key()] = Value(std::to_string(n) + ".25元");
            break;
        case FieldKind::Value:
            // Value fields alternate: odd positions get "<key> 文本", even positions get the number
            // n. Both kinds must come back unchanged.
            record[field.key()] = n % 2 ? Value(field.key() + " 文本") : Value(n);
            break;
        case FieldKind::RecordList:
            // The list has three elements: an object with id 1, the bare number 2, and an object
            // with id "3". checkMember expects two entries, so the non-object is skipped and the
            // second kept record is the one with id "3".
            record[field.key()] = Value::array({ { { "id", 1 }, { "description", "一" } }, 2, { { "id", "3" } } });
            break;
        case FieldKind::Record:
            // A Record field gets a nested object shaped like LoginInfo's keys; checkMember checks
            // only that "lijin" comes back as 1.5, parsed from text.
            record[field.key()] = { { "lijin", "1.5" }, { "inviteKey", 42 } };
            break;
        default:
            // Any other kind is reported as a failure, since neither function builds or checks a
            // value for it.
            ADD_FAILURE() << "the family uses no field of kind " << static_cast<int>(field.kind());
        }
    }
    return record;
}

// Building, the dictionary form, the text form, the archive and the copy of one member,
// each checked against what the reply sent.
template<typename T>
void checkMember(const char* name)
{
    SCOPED_TRACE(name);
    const Value record = sampleRecord<T>();
    auto model = T::modelObjectWithDictionary(record);
    const Value dictionary = model->dictionaryRepresentation();

    // The size check together with the unknown-key check means exactly the table's keys are
    // written, no more.
    EXPECT_EQ(dictionary.size(), T::fields().fields().size());
    EXPECT_FALSE(dictionary.contains("unknownKey"));
    int n = 0;
    for (const auto& field : T::fields().fields()) {
        ++n;
        SCOPED_TRACE(field.key());
        const Value& entry = dictionary[field.key()];
        switch (field.kind()) {
        case FieldKind::Double:
            // For example, the fourth field was sent "4.25元" and must read 4.25.
            EXPECT_EQ(entry, n + 0.25);
            break;
        case FieldKind::Value:
            EXPECT_EQ(entry, record[field.key()]);
            break;
        case FieldKind::RecordList:
            ASSERT_EQ(entry.size(), 2u);
            // doubleValue accepts the id whether a member keeps it as the text "3" or turns it
            // into the number 3.
            EXPECT_EQ(platform::Values::doubleValue(entry[1]["id"]), 3); // "3" where "id" is kept as sent
            break;
        default:
            // Only Record fields reach here; the text "1.5" must have become a number.
            EXPECT_EQ(entry["lijin"], 1.5);
        }
    }

    // Rebuilding from the dictionary form must give the same dictionary back, so that form carries
    // enough to build the model.
    EXPECT_EQ(T::modelObjectWithDictionary(dictionary)->dictionaryRepresentation(), dictionary);
    EXPECT_EQ(model->description(), platform::Values::description(dictionary));

    // This name must equal the one passed in; if the unarchiver rebuilt another class, the cast
    // below would give null.
    EXPECT_EQ(model->archiveClassName(), name);
    auto back = std::dynamic_pointer_cast<T>(KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedData(*model)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dictionaryRepresentation(), dictionary);

    EXPECT_EQ(model->copyWithZone()->dictionaryRepresentation(), dictionary);
}

}

// SystemDetailModel and extractModel are built through initWithDictionary and modelWithDictionary
// rather than modelObjectWithDictionary, so they appear only in the next test.
TEST(ResponseModelFamily, EveryMemberBuildsGivesItsDictionaryArchivesAndCopiesEveryField)
{
    checkMember<AppDetailMissionList>("AppDetailMissionList");
    checkMember<CommodityDetailItem>("CommodityDetailItem");
    checkMember<LoginInfo>("LoginInfo");
    checkMember<LoginDuihuanjilu>("LoginDuihuanjilu");
    checkMember<ProfitImgsAppads>("ProfitImgsAppads");
    checkMember<AppDetailAppad>("AppDetailAppad");
    checkMember<MissionList>("MissionList");
    checkMember<ShareConfig>("ShareConfig");
    checkMember<ShareJfqList>("ShareJfqList");
    checkMember<WXinShareListAds>("WXinShareListAds");
    checkMember<AdverAdList>("AdverAdList");
    checkMember<HotListHuoDongList>("HotListHuoDongList");
    checkMember<RecListAppads>("RecListAppads");
    checkMember<DownListAppads>("DownListAppads");
    checkMember<DownListMissionList>("DownListMissionList");
    checkMember<LoginBaseClass>("LoginBaseClass");
}

// The reply's "id" and "description" reach fields named after the record's own key, and
// go back out under the reply's keys.
TEST(ResponseModelFamily, IdAndDescriptionReachTheRenamedFieldsOfEveryClass)
{
    const Value record = { { "id", "5" }, { "description", "说明" } };
    const Value five = Value("5");
    // Each lambda builds a fresh model from the record and reads one accessor. An empty
    // description function marks a class whose description is not checked.
    struct Row {
        const char* name;
        std::function<OptionalValue()> identifier;
        std::function<OptionalValue()> description;
    };
    // number wraps the accessors that return a double, so every row compares through
    // OptionalValue.
    auto number = [](double d) { return OptionalValue(Value(d)); };
    // none is an empty std::function, so row.description tests false for those rows.
    const std::function<OptionalValue()> none;
    const Row rows[] = {
        { "LoginDuihuanjilu", [&] { return LoginDuihuanjilu::modelObjectWithDictionary(record)->duihuanjiluIdentifier(); }, none },
        { "ShareJfqList", [&] { return number(ShareJfqList::modelObjectWithDictionary(record)->jfqListIdentifier()); }, none },
        { "MissionList", [&] { return number(MissionList::modelObjectWithDictionary(record)->listIdentifier()); },
            [&] { return MissionList::modelObjectWithDictionary(record)->listDescription(); } },
        { "AppDetailAppad", [&] { return number(AppDetailAppad::modelObjectWithDictionary(record)->appadIdentifier()); },
            [&] { return AppDetailAppad::modelObjectWithDictionary(record)->appadDescription(); } },
        { "AppDetailMissionList", [&] { return number(AppDetailMissionList::modelObjectWithDictionary(record)->missionListIdentifier()); },
            [&] { return AppDetailMissionList::modelObjectWithDictionary(record)->missionListDescription(); } },
        { "RecListAppads", [&] { return number(RecListAppads::modelObjectWithDictionary(record)->appadsIdentifier()); },
            [&] { return RecListAppads::modelObjectWithDictionary(record)->appadsDescription(); } },
        { "DownListAppads", [&] { return number(DownListAppads::modelObjectWithDictionary(record)->appadsIdentifier()); },
            [&] { return DownListAppads::modelObjectWithDictionary(record)->appadsDescription(); } },
        { "DownListMissionList", [&] { return number(DownListMissionList::modelObjectWithDictionary(record)->missionListIdentifier()); },
            [&] { return DownListMissionList::modelObjectWithDictionary(record)->missionListDescription(); } },
        { "AdverAdList", [&] { return number(AdverAdList::modelObjectWithDictionary(record)->adListIdentifier()); }, none },
        { "HotListHuoDongList", [&] { return number(HotListHuoDongList::modelObjectWithDictionary(record)->huoDongListIdentifier()); }, none },
        { "ProfitImgsAppads", [&] { return number(ProfitImgsAppads::modelObjectWithDictionary(record)->appadsIdentifier()); }, none },
        { "WXinShareListAds", [&] { return number(WXinShareListAds::modelObjectWithDictionary(record)->adsIdentifier()); }, none },
        { "CommodityDetailItem", [&] { return number(CommodityDetailItem::modelObjectWithDictionary(record)->itemIdentifier()); },
            [&] { return CommodityDetailItem::modelObjectWithDictionary(record)->itemDescription(); } },
        { "extractModel", [&] { return number(extractModel::modelWithDictionary(record)->extractId()); }, none },
        { "SystemDetailModel", [&] {
             // SystemDetailModel is built with make_shared and initWithDictionary, and its "id"
             // lands in aid.
             auto message = std::make_shared<SystemDetailModel>();
             message->initWithDictionary(Value { { "id", "5" }, { "title", "t" } });
             return message->aid(); }, none },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OptionalValue identifier = row.identifier();
        ASSERT_TRUE(identifier);
        // doubleValue gives 5 whether the accessor kept "5" as text, as LoginDuihuanjilu and
        // SystemDetailModel do, or returned a number.
        EXPECT_EQ(platform::Values::doubleValue(identifier), 5);
        if (row.description) {
            EXPECT_EQ(row.description(), Value("说明"));
        }
    }

    // The dictionary form and the archive use the reply's keys, never the field names.
    auto task = MissionList::modelObjectWithDictionary(record);
    Value dictionary = task->dictionaryRepresentation();
    // MissionList writes "id" back as the number 5, while LoginDuihuanjilu below writes back the
    // text "5" it was sent.
    EXPECT_EQ(dictionary["id"], 5);
    EXPECT_EQ(dictionary["description"], "说明");
    EXPECT_FALSE(dictionary.contains("listIdentifier"));
    EXPECT_FALSE(dictionary.contains("listDescription"));
    EXPECT_EQ(LoginDuihuanjilu::modelObjectWithDictionary(record)->dictionaryRepresentation()["id"], five);
}
