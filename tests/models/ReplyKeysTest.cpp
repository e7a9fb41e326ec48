/*
 * Checks every reply model against a hand-written table of its reply keys, field kinds and
 * getters. For each table, check builds one sample reply holding every key, with values chosen per
 * kind by sent, and a second reply with every key null. Each field is read through a getter that
 * reading turns into one JSON value, then compared by expectFilled and expectFromNull. Where a
 * model has a dictionary form, its keys and values must match the table, and where it is
 * archivable, its archive must hold exactly the table's keys and read back the same fields. The
 * tests at the end only list the tables, grouped by kind of reply.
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

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// The reply keys and kinds of every model, written out here by hand from what the server
// sends, rather than read from the models' own field tables: a key spelt wrong or a field
// of the wrong kind in a model's table makes the field read something other than what
// the reply sent under its key.

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::OptionalValue;
using platform::Value;

namespace {

// How a field takes its reply value.
enum class Kind {
    Double,          // a number, or the number a text starts with; null or missing gives 0
    Int,             // a 32-bit integer cut toward zero, or the integer a text starts with
    Float,           // a single-precision number read like Double
    Text,            // the value as sent, of any JSON kind; null or missing gives nothing
    Untyped,         // the same as Text, without a declared kind
    TextKeepingNull, // the value as sent; JSON null is kept as JSON null
    List,            // models made from the objects of an array; other elements are skipped
    Model,           // one model made from the value
};

// What a field holds, as one JSON value: the number of a numeric field, the value of a
// text field (nothing when it holds nothing), the dictionary forms of a list's models, or
// of a single model.
OptionalValue reading(double value) { return Value(value); }
// Integer fields become integer JSON values, which expectFilled compares with Value(n).
OptionalValue reading(std::int32_t value) { return Value(value); }
// A float is widened to double, and expectFilled widens its expected float the same way, so both
// sides carry the same rounding.
OptionalValue reading(float value) { return Value(static_cast<double>(value)); }
// Text fields already hold an OptionalValue and pass through unchanged, so a field holding nothing
// stays nothing.
OptionalValue reading(const OptionalValue& value) { return value; }
template<typename C>
OptionalValue reading(const std::vector<std::shared_ptr<C>>& list)
{
    // A list becomes an array of each model's dictionary form, in list order, so expectFilled can
    // check the ids of the first and second records. An empty list gives an empty array, not
    // nothing.
    Value forms = Value::array();
    for (const auto& model : list)
        forms.push_back(model ? model->dictionaryRepresentation() : Value());
    return forms;
}
template<typename C>
OptionalValue reading(const std::shared_ptr<C>& model)
{
    // A missing nested model gives nothing, which the Model checks reject with ASSERT_TRUE.
    return model ? OptionalValue(model->dictionaryRepresentation()) : std::nullopt;
}

// Every getter is wrapped to return one OptionalValue, so rows for fields of different C++ types
// fit in one vector.
template<typename M>
using Getter = std::function<OptionalValue(const M&)>;

template<typename M, typename R>
Getter<M> get(R (M::*getter)() const)
{
    // The reading overload is chosen by the getter's return type R: a double getter goes through
    // reading(double) and a list getter through the vector overload. A getter whose type has no
    // overload does not compile.
    return [getter](const M& model) { return reading((model.*getter)()); };
}

template<typename M>
struct Row {
    const char* key;  // the reply key
    Kind kind;
    Getter<M> field;  // the field's getter
    // A null archiveKey means the archive stores the field under its reply key.
    const char* archiveKey = nullptr; // when the archive uses another key than the reply
};

template<typename M>
struct ModelTable {
    const char* name;
    // This builds the model from a reply. The family classes use familyBuild, and the others pass
    // their own factory.
    std::function<std::shared_ptr<M>(const Value&)> build;
    std::vector<Row<M>> rows;
};

// The family classes all build through a static modelObjectWithDictionary.
template<typename M>
std::shared_ptr<M> familyBuild(const Value& record) { return M::modelObjectWithDictionary(record); }

// What the sample reply sends under the n-th key: numbers as texts with a unit after them,
// texts alternating between texts and numbers (the server sends both), lists mixing objects
// with other elements.
Value sent(Kind kind, int n, const std::string& key)
{
    // n is the field's row number, counted from 1. Numeric kinds are sent "n.5元", so row 3 gets
    // "3.5元": the Double reads 3.5, the Int 3 and the Float 3.5f, which tests both the
    // leading-number reading and the cut toward zero.
    switch (kind) {
    case Kind::Double:
    case Kind::Int:
    case Kind::Float:
        return Value(std::to_string(n) + ".5元");
    case Kind::Text:
    case Kind::Untyped:
    case Kind::TextKeepingNull:
        // Odd rows send text and even rows a number (row 2 sends 200), showing that text fields
        // keep whatever JSON kind was sent.
        return n % 2 ? Value(key + " 文本") : Value(n * 100);
    case Kind::List:
        // The 7 and the null are not objects and must be skipped, leaving two records with ids n
        // and n + 1.
        return Value::array({ { { "id", n } }, 7, nullptr, { { "id", n + 1 } } });
    case Kind::Model:
        // This is a nested record whose lijin is numeric text; expectFilled looks for n + 0.5 in
        // the nested model's dictionary form.
        return { { "lijin", std::to_string(n) + ".5" } };
    }
    // This is reached only for a value outside the enum.
    return {};
}

// What the field reads from that.
void expectFilled(Kind kind, int n, const Value& value, const OptionalValue& field)
{
    switch (kind) {
    case Kind::Double:
        // From "n.5元" the field reads the leading number, n.5.
        EXPECT_EQ(field, Value(n + 0.5));
        break;
    case Kind::Int:
        // The integer reading cuts n.5 down to n.
        EXPECT_EQ(field, Value(n));
        break;
    case Kind::Float:
        // The value is rounded to float first and then widened, matching what reading(float)
        // gives.
        EXPECT_EQ(field, Value(static_cast<double>(static_cast<float>(n + 0.5))));
        break;
    case Kind::Text:
    case Kind::Untyped:
    case Kind::TextKeepingNull:
        // Text kinds give back exactly the value sent under the key.
        EXPECT_EQ(field, value);
        break;
    case Kind::List:
        // ASSERT ends this call before any index is read, unless the list came back as an array of
        // exactly two.
        ASSERT_TRUE(field && field->is_array());
        ASSERT_EQ(field->size(), 2u);
        EXPECT_EQ((*field)[0]["id"], n);
        EXPECT_EQ((*field)[1]["id"], n + 1);
        break;
    case Kind::Model:
        ASSERT_TRUE(field);
        EXPECT_EQ((*field)["lijin"], n + 0.5);
        break;
    }
}

// What the field reads when the reply sends JSON null under its key.
void expectFromNull(Kind kind, const OptionalValue& field)
{
    switch (kind) {
    case Kind::Double:
    case Kind::Int:
    case Kind::Float:
        // Numbers read from null are 0.
        EXPECT_EQ(field, Value(0));
        break;
    case Kind::Text:
    case Kind::Untyped:
        // Text and untyped fields drop null and hold nothing.
        EXPECT_EQ(field, std::nullopt);
        break;
    case Kind::TextKeepingNull:
        EXPECT_EQ(field, Value(nullptr));
        break;
    case Kind::List:
        // A null list gives an empty list, which reading turns into an empty array.
        EXPECT_EQ(field, Value::array());
        break;
    case Kind::Model:
        // A null nested value still gives a nested model, with lijin at its default of 0.
        ASSERT_TRUE(field);
        EXPECT_EQ((*field)["lijin"], 0);
        break;
    }
}

// Feeds the model a reply with every key of the table, then one with every key null, and
// reads each field through its getter; where the model has them, its dictionary form and
// its archive carry exactly the table's keys, and the archive reads back the same fields.
template<typename M>
void check(const ModelTable<M>& table)
{
    SCOPED_TRACE(table.name);
    // The extra key that no row names must be ignored; the dictionary-form check below fails if it
    // turns up among the model's keys.
    Value reply = { { "keyNoModelHas", "ignored" } };
    Value nulls = Value::object();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        // Rows are numbered from 1, so no expected number equals the 0 a null gives, and each key
        // gets its own value, so a field reading the wrong key or nothing stands out.
        reply[row.key] = sent(row.kind, static_cast<int>(i) + 1, row.key);
        nulls[row.key] = nullptr;
    }
    auto model = table.build(reply);
    // This reply has the same keys, all JSON null, for expectFromNull.
    auto empty = table.build(nulls);
    // Both builds must give a model before any field is read.
    ASSERT_TRUE(model && empty);
    std::set<std::string> replyKeys, archiveKeys;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        SCOPED_TRACE(row.key);
        replyKeys.insert(row.key);
        // The expected archive keys use archiveKey where a row gives one, so SystemDetailModel's
        // "id" is expected as "aid".
        archiveKeys.insert(row.archiveKey ? row.archiveKey : row.key);
        // row.field goes through reading, so the comparison is between JSON values whatever the
        // field's C++ type.
        expectFilled(row.kind, static_cast<int>(i) + 1, reply[row.key], row.field(*model));
        expectFromNull(row.kind, row.field(*empty));
    }

    // Only models that have dictionaryRepresentation are checked here; for the others, the
    // requires expression drops this block at compile time.
    if constexpr (requires(const M& m) { m.dictionaryRepresentation(); }) {
        const Value dictionary = model->dictionaryRepresentation();
        std::set<std::string> keys;
        for (const auto& [key, value] : dictionary.items())
            keys.insert(key);
        // The form must have exactly the table's keys: a key that is missing, spelt differently,
        // or the ignored extra key each fail here.
        EXPECT_EQ(keys, replyKeys) << "the dictionary form";
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const auto& row = table.rows[i];
            if (row.kind == Kind::List || row.kind == Kind::Model)
                continue; // the nested models' own forms, checked above
            SCOPED_TRACE(row.key);
            // Scalar values in the dictionary form must read the same way the getter does, e.g.
            // "3.5元" written back as 3.5.
            expectFilled(row.kind, static_cast<int>(i) + 1, reply[row.key], dictionary[row.key]);
        }
    }

    // Only classes derived from platform::Archivable are archived.
    if constexpr (std::is_base_of_v<platform::Archivable, M>) {
        const std::string data = KeyedArchiver::archivedData(*model);
        // The archive data is parsed as JSON, and the model's fields sit under root, record and
        // fields.
        const Value archive = Value::parse(data);
        std::set<std::string> keys;
        for (const auto& [key, value] : archive["root"]["record"]["fields"].items())
            keys.insert(key);
        // The archive must hold exactly the table's keys, after the archiveKey renames.
        EXPECT_EQ(keys, archiveKeys) << "the archive";
        // dynamic_pointer_cast gives null when the unarchived object is not an M, which the ASSERT
        // reports.
        auto back = std::dynamic_pointer_cast<M>(KeyedUnarchiver::unarchiveObjectWithData(data));
        ASSERT_TRUE(back);
        for (const auto& row : table.rows)
            EXPECT_EQ(row.field(*back), row.field(*model)) << row.key << " read back from the archive";
    }
}

using K = Kind;

}

// In the login reply, LoginBaseClass holds result and one nested info model, and LoginInfo holds a
// list of LoginDuihuanjilu records. inviteKey is LoginInfo's only text field; all its other
// scalars are doubles.
TEST(ReplyKeys, AccountSummaryAndLoginReply)
{
    check<LoginInfo>({ "LoginInfo", familyBuild<LoginInfo>, {
        { "inviteKeySubmited", K::Double, get(&LoginInfo::inviteKeySubmited) },
        { "tixianquan", K::Double, get(&LoginInfo::tixianquan) },
        { "detailInfo", K::Double, get(&LoginInfo::detailInfo) },
        { "todayGain", K::Double, get(&LoginInfo::todayGain) },
        { "firstLogin", K::Double, get(&LoginInfo::firstLogin) },
        { "friendShareGain", K::Double, get(&LoginInfo::friendShareGain) },
        { "duihuanjilu", K::List, get(&LoginInfo::duihuanjilu) },
        { "unlockGain", K::Double, get(&LoginInfo::unlockGain) },
        { "lijin", K::Double, get(&LoginInfo::lijin) },
        { "inviteKey", K::Text, get(&LoginInfo::inviteKey) },
        { "licaiTotal", K::Double, get(&LoginInfo::licaiTotal) },
        { "friendCount", K::Double, get(&LoginInfo::friendCount) },
    } });
    // The reply's "id" is read by duihuanjiluIdentifier and kept as sent, with no declared kind.
    check<LoginDuihuanjilu>({ "LoginDuihuanjilu", familyBuild<LoginDuihuanjilu>, {
        { "account", K::Text, get(&LoginDuihuanjilu::account) },
        { "itemId", K::Double, get(&LoginDuihuanjilu::itemId) },
        { "id", K::Untyped, get(&LoginDuihuanjilu::duihuanjiluIdentifier) },
        { "count", K::Double, get(&LoginDuihuanjilu::count) },
        { "totalPrice", K::Double, get(&LoginDuihuanjilu::totalPrice) },
        { "itemTitle", K::Text, get(&LoginDuihuanjilu::itemTitle) },
        { "state", K::Double, get(&LoginDuihuanjilu::state) },
    } });
    // info is the one Model row: its sample is a record with lijin "n.5", and even the all-null
    // reply must still give a nested model.
    check<LoginBaseClass>({ "LoginBaseClass", familyBuild<LoginBaseClass>, {
        { "result", K::Double, get(&LoginBaseClass::result) },
        { "info", K::Model, get(&LoginBaseClass::info) },
    } });
}

TEST(ReplyKeys, ConfigurationModels)
{
    // ShareConfig mixes text and double fields and holds a list of ShareJfqList records under
    // jfqList.
    check<ShareConfig>({ "ShareConfig", familyBuild<ShareConfig>, {
        { "versionAndroid", K::Text, get(&ShareConfig::versionAndroid) },
        { "smsVerificatePhone", K::Text, get(&ShareConfig::smsVerificatePhone) },
        { "appDownloadUrlAndroid", K::Text, get(&ShareConfig::appDownloadUrlAndroid) },
        { "selfShareLijin", K::Double, get(&ShareConfig::selfShareLijin) },
        { "forceUpdateIos", K::Double, get(&ShareConfig::forceUpdateIos) },
        { "selfSharePic", K::Text, get(&ShareConfig::selfSharePic) },
        { "jfqList", K::List, get(&ShareConfig::jfqList) },
        { "friendShareRate", K::Text, get(&ShareConfig::friendShareRate) },
        { "smsVerificateNo", K::Text, get(&ShareConfig::smsVerificateNo) },
        { "lijinForUnlock", K::Double, get(&ShareConfig::lijinForUnlock) },
        { "versionApple", K::Text, get(&ShareConfig::versionApple) },
        { "appDownloadUrlApple", K::Text, get(&ShareConfig::appDownloadUrlApple) },
        { "forceUpdateAndroid", K::Double, get(&ShareConfig::forceUpdateAndroid) },
        { "shareUrl", K::Text, get(&ShareConfig::shareUrl) },
        { "webServerUrl", K::Text, get(&ShareConfig::webServerUrl) },
    } });
    // "id" is read by jfqListIdentifier.
    check<ShareJfqList>({ "ShareJfqList", familyBuild<ShareJfqList>, {
        { "id", K::Double, get(&ShareJfqList::jfqListIdentifier) },
        { "rankValue", K::Double, get(&ShareJfqList::rankValue) },
    } });
    // VersionModel has no family factory. Its getters carry names that differ from the keys, such
    // as currentVersionApple for "versionApple", and every field keeps JSON null.
    check<VersionModel>({ "VersionModel", [](const Value& config) { return VersionModel::modelWithDictionary(config); }, {
        { "minVersionApple", K::TextKeepingNull, get(&VersionModel::minVersionApple) },
        { "versionApple", K::TextKeepingNull, get(&VersionModel::currentVersionApple) },
        { "appDownloadUrlApple", K::TextKeepingNull, get(&VersionModel::downLoadUrlString) },
        { "updateInfoApple", K::TextKeepingNull, get(&VersionModel::updateInfoApple) },
    } });
}

TEST(ReplyKeys, TaskAndPromotedAppModels)
{
    // MissionList reads "id" into listIdentifier and "description" into listDescription. The times
    // and arguments given as text are kept as sent.
    check<MissionList>({ "MissionList", familyBuild<MissionList>, {
        { "category", K::Double, get(&MissionList::category) },
        { "timeEnd", K::Text, get(&MissionList::timeEnd) },
        { "complete", K::Double, get(&MissionList::complete) },
        { "id", K::Double, get(&MissionList::listIdentifier) },
        { "title", K::Text, get(&MissionList::title) },
        { "timeStart", K::Text, get(&MissionList::timeStart) },
        { "description", K::Text, get(&MissionList::listDescription) },
        { "type", K::Double, get(&MissionList::type) },
        { "buttonWord", K::Text, get(&MissionList::buttonWord) },
        { "lijin", K::Double, get(&MissionList::lijin) },
        { "argStr1", K::Text, get(&MissionList::argStr1) },
        { "stepCountTotal", K::Double, get(&MissionList::stepCountTotal) },
        { "stepCountDone", K::Double, get(&MissionList::stepCountDone) },
        { "argInt1", K::Double, get(&MissionList::argInt1) },
        { "priority", K::Double, get(&MissionList::priority) },
    } });
    // AppDetailAppad's missionList is a list of records; RecListAppads below reads the same key as
    // a text field, and DownListAppads reads it as a list again.
    check<AppDetailAppad>({ "AppDetailAppad", familyBuild<AppDetailAppad>, {
        { "id", K::Double, get(&AppDetailAppad::appadIdentifier) },
        { "picIcon", K::Text, get(&AppDetailAppad::picIcon) },
        { "description", K::Text, get(&AppDetailAppad::appadDescription) },
        { "state", K::Double, get(&AppDetailAppad::state) },
        { "appUrl", K::Text, get(&AppDetailAppad::appUrl) },
        { "picUrl", K::Text, get(&AppDetailAppad::picUrl) },
        { "timeEnd", K::Text, get(&AppDetailAppad::timeEnd) },
        { "missionList", K::List, get(&AppDetailAppad::missionList) },
        { "timeStart", K::Text, get(&AppDetailAppad::timeStart) },
        { "timeAdded", K::Text, get(&AppDetailAppad::timeAdded) },
        { "packageName", K::Text, get(&AppDetailAppad::packageName) },
        { "picSmall", K::Text, get(&AppDetailAppad::picSmall) },
        { "type", K::Double, get(&AppDetailAppad::type) },
        { "title", K::Text, get(&AppDetailAppad::title) },
        { "price", K::Double, get(&AppDetailAppad::price) },
        { "packageSize", K::Double, get(&AppDetailAppad::packageSize) },
    } });
    // Compared with DownListMissionList, here parameter is text, lijin is a double, and finishTime
    // has no declared kind.
    check<AppDetailMissionList>({ "AppDetailMissionList", familyBuild<AppDetailMissionList>, {
        { "type", K::Double, get(&AppDetailMissionList::type) },
        { "dependentMissionId", K::Double, get(&AppDetailMissionList::dependentMissionId) },
        { "parameter", K::Text, get(&AppDetailMissionList::parameter) },
        { "id", K::Double, get(&AppDetailMissionList::missionListIdentifier) },
        { "finishTime", K::Untyped, get(&AppDetailMissionList::finishTime) },
        { "appId", K::Double, get(&AppDetailMissionList::appId) },
        { "lijin", K::Double, get(&AppDetailMissionList::lijin) },
        { "packageName", K::Text, get(&AppDetailMissionList::packageName) },
        { "description", K::Text, get(&AppDetailMissionList::missionListDescription) },
        { "myMissionState", K::Double, get(&AppDetailMissionList::myMissionState) },
    } });
    // Here missionList is read as a value kept as sent, not as a list of models.
    check<RecListAppads>({ "RecListAppads", familyBuild<RecListAppads>, {
        { "missionList", K::Text, get(&RecListAppads::missionList) },
        { "id", K::Double, get(&RecListAppads::appadsIdentifier) },
        { "picIcon", K::Text, get(&RecListAppads::picIcon) },
        { "title", K::Text, get(&RecListAppads::title) },
        { "price", K::Double, get(&RecListAppads::price) },
        { "description", K::Text, get(&RecListAppads::appadsDescription) },
        { "packageName", K::Text, get(&RecListAppads::packageName) },
        { "type", K::Double, get(&RecListAppads::type) },
    } });
    check<DownListAppads>({ "DownListAppads", familyBuild<DownListAppads>, {
        { "missionList", K::List, get(&DownListAppads::missionList) },
        { "id", K::Double, get(&DownListAppads::appadsIdentifier) },
        { "picIcon", K::Text, get(&DownListAppads::picIcon) },
        { "title", K::Text, get(&DownListAppads::title) },
        { "description", K::Text, get(&DownListAppads::appadsDescription) },
        { "packageName", K::Text, get(&DownListAppads::packageName) },
        { "type", K::Double, get(&DownListAppads::type) },
    } });
    // Here lijin is text and parameter is a double, the reverse of AppDetailMissionList.
    check<DownListMissionList>({ "DownListMissionList", familyBuild<DownListMissionList>, {
        { "description", K::Text, get(&DownListMissionList::missionListDescription) },
        { "dependentMissionId", K::Double, get(&DownListMissionList::dependentMissionId) },
        { "parameter", K::Double, get(&DownListMissionList::parameter) },
        { "id", K::Double, get(&DownListMissionList::missionListIdentifier) },
        { "lijin", K::Text, get(&DownListMissionList::lijin) },
        { "appId", K::Double, get(&DownListMissionList::appId) },
        { "myMissionState", K::Double, get(&DownListMissionList::myMissionState) },
        { "type", K::Double, get(&DownListMissionList::type) },
        { "packageName", K::Text, get(&DownListMissionList::packageName) },
        { "finishTime", K::Text, get(&DownListMissionList::finishTime) },
    } });
}

TEST(ReplyKeys, AdBannerAndShareTaskModels)
{
    // In the banner, activity, profit-image and share-task records, each reads "id" into its own
    // identifier getter, its numbers as doubles and the rest as text.
    check<AdverAdList>({ "AdverAdList", familyBuild<AdverAdList>, {
        { "logo", K::Text, get(&AdverAdList::logo) },
        { "content", K::Text, get(&AdverAdList::content) },
        { "id", K::Double, get(&AdverAdList::adListIdentifier) },
        { "title", K::Text, get(&AdverAdList::title) },
        { "detailsContent", K::Text, get(&AdverAdList::detailsContent) },
        { "lijin", K::Double, get(&AdverAdList::lijin) },
        { "state", K::Double, get(&AdverAdList::state) },
        { "url", K::Text, get(&AdverAdList::url) },
    } });
    check<HotListHuoDongList>({ "HotListHuoDongList", familyBuild<HotListHuoDongList>, {
        { "bannerPicUrl", K::Text, get(&HotListHuoDongList::bannerPicUrl) },
        { "id", K::Double, get(&HotListHuoDongList::huoDongListIdentifier) },
        { "unlockPicUrl", K::Text, get(&HotListHuoDongList::unlockPicUrl) },
        { "title", K::Text, get(&HotListHuoDongList::title) },
        { "buttonType", K::Double, get(&HotListHuoDongList::buttonType) },
        { "buttonWord", K::Text, get(&HotListHuoDongList::buttonWord) },
        { "url", K::Text, get(&HotListHuoDongList::url) },
    } });
    check<ProfitImgsAppads>({ "ProfitImgsAppads", familyBuild<ProfitImgsAppads>, {
        { "id", K::Double, get(&ProfitImgsAppads::appadsIdentifier) },
        { "picUrl", K::Text, get(&ProfitImgsAppads::picUrl) },
        { "type", K::Double, get(&ProfitImgsAppads::type) },
    } });
    // WXinShareListAds reads six of its keys as doubles, among them the price and both reward
    // fields.
    check<WXinShareListAds>({ "WXinShareListAds", familyBuild<WXinShareListAds>, {
        { "id", K::Double, get(&WXinShareListAds::adsIdentifier) },
        { "shareContent", K::Text, get(&WXinShareListAds::shareContent) },
        { "shareIconUrl", K::Text, get(&WXinShareListAds::shareIconUrl) },
        { "adIconUrl", K::Text, get(&WXinShareListAds::adIconUrl) },
        { "noMoney", K::Double, get(&WXinShareListAds::noMoney) },
        { "adPreviewUrl", K::Text, get(&WXinShareListAds::adPreviewUrl) },
        { "url", K::Text, get(&WXinShareListAds::url) },
        { "type", K::Double, get(&WXinShareListAds::type) },
        { "title", K::Text, get(&WXinShareListAds::title) },
        { "price", K::Double, get(&WXinShareListAds::price) },
        { "reward", K::Double, get(&WXinShareListAds::reward) },
        { "rewardGetted", K::Double, get(&WXinShareListAds::rewardGetted) },
        { "content", K::Text, get(&WXinShareListAds::content) },
        { "adBannerUrl", K::Text, get(&WXinShareListAds::adBannerUrl) },
    } });
}

TEST(ReplyKeys, PayoutMessageAndRecordModels)
{
    // CommodityDetailItem is a family model that reads every number as a double.
    check<CommodityDetailItem>({ "CommodityDetailItem", familyBuild<CommodityDetailItem>, {
        { "picUrl", K::Text, get(&CommodityDetailItem::picUrl) },
        { "remarks", K::Text, get(&CommodityDetailItem::remarks) },
        { "id", K::Double, get(&CommodityDetailItem::itemIdentifier) },
        { "price", K::Double, get(&CommodityDetailItem::price) },
        { "title", K::Text, get(&CommodityDetailItem::title) },
        { "refreshTime", K::Text, get(&CommodityDetailItem::refreshTime) },
        { "count", K::Double, get(&CommodityDetailItem::count) },
        { "description", K::Text, get(&CommodityDetailItem::itemDescription) },
        { "countRemain", K::Double, get(&CommodityDetailItem::countRemain) },
        { "type", K::Double, get(&CommodityDetailItem::type) },
    } });
    // extractModel uses 32-bit integers and a float, keeps JSON null in its texts, and fills
    // picUrlString from "picSmall".
    check<extractModel>({ "extractModel", [](const Value& record) { return extractModel::modelWithDictionary(record); }, {
        { "id", K::Int, get(&extractModel::extractId) },
        { "type", K::Int, get(&extractModel::type) },
        { "price", K::Float, get(&extractModel::price) },
        { "title", K::TextKeepingNull, get(&extractModel::title) },
        { "picSmall", K::TextKeepingNull, get(&extractModel::picUrlString) },
    } });
    // The server sends the record's time as "time".
    check<ExchangeResultModel>({ "ExchangeResultModel", [](const Value& record) { return ExchangeResultModel::modelWithDictionary(record); }, {
        { "itemPrice", K::Float, get(&ExchangeResultModel::itemPrice) },
        { "duihuanId", K::Int, get(&ExchangeResultModel::duihuanId) },
        { "itemId", K::Int, get(&ExchangeResultModel::itemId) },
        { "itemTitle", K::TextKeepingNull, get(&ExchangeResultModel::itemTitle) },
        { "time", K::TextKeepingNull, get(&ExchangeResultModel::time) },
        { "state", K::Int, get(&ExchangeResultModel::state) },
        { "aliAccount", K::TextKeepingNull, get(&ExchangeResultModel::aliAccount) },
        { "aliName", K::TextKeepingNull, get(&ExchangeResultModel::aliName) },
        { "itemPicUrl", K::TextKeepingNull, get(&ExchangeResultModel::itemPicUrl) },
    } });
    // SystemDetailModel is built directly and filled with initWithDictionary. Every field keeps
    // its value as sent, null included, and "id", read by aid, is archived as "aid".
    check<SystemDetailModel>({ "SystemDetailModel",
        [](const Value& record) {
            auto message = std::make_shared<SystemDetailModel>();
            message->initWithDictionary(record);
            return message;
        },
        {
            { "id", K::TextKeepingNull, get(&SystemDetailModel::aid), "aid" },
            { "account", K::TextKeepingNull, get(&SystemDetailModel::account) },
            { "type", K::TextKeepingNull, get(&SystemDetailModel::type) },
            { "state", K::TextKeepingNull, get(&SystemDetailModel::state) },
            { "content", K::TextKeepingNull, get(&SystemDetailModel::content) },
            { "time", K::TextKeepingNull, get(&SystemDetailModel::time) },
            { "paramId", K::TextKeepingNull, get(&SystemDetailModel::paramId) },
            { "title", K::TextKeepingNull, get(&SystemDetailModel::title) },
        } });
    // MoneyRecord's text fields drop JSON null, unlike those of the payout models above.
    check<MoneyRecord>({ "MoneyRecord", [](const Value& record) { return MoneyRecord::modelObjectWithDictionary(record); }, {
        { "time", K::Text, get(&MoneyRecord::time) },
        { "lijin", K::Double, get(&MoneyRecord::lijin) },
        { "title", K::Text, get(&MoneyRecord::title) },
    } });
}
