/*
 * Checks each server operation of FirstHttpRequest, MakeMoneyRequest and FriendRequest against a
 * loopback server. For each one it checks the fields sent, what the completion receives for a
 * scripted reply, and what the shared Flashpane overlay shows afterwards. The cases table pairs
 * each call with its action name, expected fields, reply and expected results. record turns each
 * completion's arguments into text through the show overloads, and models are compacted so only
 * values the reply carried appear. The fixture puts a key window, a fresh overlay, the loopback
 * server and a stored phone number in place before each test, and drains the run loop before
 * tearing them down.
 */
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "server/FirstHttpRequest.h"
#include "server/FriendRequest.h"
#include "server/MakeMoneyRequest.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;

namespace {

// Saved under phoneNumber in SetUp. Operations that send an account send this number unless a test
// changes the stored value.
const char* const storedPhone = "13800138000";
// The overlay text most failed operations leave on show. Several failures show nothing, and the
// referral summary shows its own text.
const char* const networkError = "当前网络不给力呦!";

// --- How a test reads what a completion received -------------------------------------

// Zeros, NO and empty lists say nothing about a model built from a small reply; leaving them
// out keeps the expected texts to what the reply carried.
Value compact(const Value& value)
{
    if (value.is_object()) {
        Value out = Value::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const Value& v = it.value();
            // Only members of objects are dropped. Array elements are always kept, so a list keeps
            // one entry per model even when compaction leaves {}, as in the points record and
            // payout rows. Nulls and strings are never dropped, which is why updateInfoApple:null
            // still appears.
            if ((v.is_number() && v.get<double>() == 0) || (v.is_boolean() && !v.get<bool>()) || (v.is_array() && v.empty()))
                continue;
            // Example: {"lijin":12.5,"id":0,"ok":false,"tags":[]} becomes {"lijin":12.5}, and
            // nested objects are compacted the same way.
            out[it.key()] = compact(v);
        }
        return out;
    }
    if (value.is_array()) {
        Value out = Value::array();
        for (const auto& element : value)
            out.push_back(compact(element));
        return out;
    }
    // A double field that holds a whole number reads as one.
    if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>() && std::abs(value.get<double>()) < 1e15)
        return static_cast<std::int64_t>(value.get<double>());
    // Strings, nulls, integers and doubles with a fraction are returned unchanged; 12.0 printed as
    // 12 above, while 9.5 stays 9.5.
    return value;
}

// Absent values print as nil, which keeps a missing value apart from a JSON null, which prints as
// null.
std::string show(const OptionalValue& value) { return value ? value->dump() : "nil"; }
// Text is dumped as a JSON string, so text results appear in quotes in the expected values, as in
// the modifyPassword row.
std::string show(const std::optional<std::string>& text) { return text ? Value(*text).dump() : "nil"; }
std::string show(const std::optional<std::int64_t>& number) { return number ? std::to_string(*number) : "nil"; }
// Booleans print as YES or NO.
std::string show(bool flag) { return flag ? "YES" : "NO"; }

// Referral summaries print through their own description. The overall people count and the overall
// total, formatted with %g, are appended, giving for example all=7,2.25.
std::string showModel(const FriendMainModel& summary)
{
    return summary.description() + " all=" + std::to_string(summary.allNumberPeople()) + "," + Values::format("%g", summary.allTotaladdition());
}

// Offer wall tiles print as id, image name, title and subtitle, separated by spaces.
std::string showModel(const MakeMoneyMainModel& tile)
{
    return std::to_string(tile.modesId()) + " " + tile.leftImageName() + " " + tile.titleSrting() + " " + tile.subTitleString();
}

// Any other model prints as its compacted field dictionary, so the keys come from T::fields().
template<typename T>
std::string showModel(const T& model)
{
    return compact(T::fields().dictionary(model)).dump();
}

template<typename T>
std::string show(const std::shared_ptr<T>& model)
{
    return model ? showModel(*model) : "nil";
}

template<typename T>
std::string show(const std::vector<std::shared_ptr<T>>& list)
{
    std::string out = "[";
    for (const auto& model : list)
        out += (out.size() > 1 ? "," : "") + show(model);
    return out + "]";
}

template<typename T>
std::string show(const std::optional<std::vector<std::shared_ptr<T>>>& list)
{
    // A missing list prints nil, while an empty one prints [].
    return list ? show(*list) : "nil";
}

// calls counts invocations. values holds the text of the latest invocation only, so a second call
// overwrites the first.
struct Received {
    int calls { 0 };
    std::string values;
};

// A completion of any operation: counts its calls and writes its values as "a | b | c".
auto record(Received& received)
{
    // Captures received by reference, so the Received must outlive any pending reply; each test
    // keeps it alive until the run loop is drained. The fold appends show(value) for each argument
    // in order, joined by " | ". A login completion of 10000, a model and "160105" therefore reads
    // 10000 | {...} | "160105". A completion with no arguments leaves values empty.
    return [&received](auto... values) {
        ++received.calls;
        std::string text;
        ((text += (text.empty() ? "" : " | ") + show(values)), ...);
        received.values = text;
    };
}

// --- The cases ---------------------------------------------------------------------

ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
// Each of these reaches the operation as a reply that never came.
const ScriptedReply serverError(500, "application/json", R"({"result":10000})");
// A 200 reply whose body is not JSON.
const ScriptedReply notJson(200, "text/html", "<html>busy</html>");
// Valid JSON, but with an array at the top where the operations read an object. Login and the
// version check both take it as a failure.
const ScriptedReply topLevelArray(200, "application/json", R"([{"result":10000}])");

using Fields = std::map<std::string, std::string>;
// The fields of operations that send only the stored account.
const Fields accountOnly { { "account", storedPhone } };

// One row of the table. call starts the operation with a completion from record. action is both
// the endpoint the reply is scripted for and the path the request is looked up by.
struct Case {
    const char* name;
    std::function<void(Received&)> call;
    const char* action;
    Fields fields; // the action's own fields, as the server reads them
    ScriptedReply reply;
    const char* received; // nullptr: the completion is never called
    const char* overlay;  // the overlay's text, "" when it is not on show
};

// Built once, on first use, as a function-local static. The fixture test below runs every row in
// order.
const std::vector<Case>& cases()
{
    using R = FirstHttpRequest;
    // The rows pin down how replies are read. Numeric texts such as "12.50" or "3" become numbers
    // in models, while the modifyPassword result stays text. The version check, payout items, item
    // detail and payout records call nothing when they fail. Draw results are read as numbers,
    // with " 71001" trimmed, and unreadable or null results give nil. Offer walls drop the bare 7
    // entry, while share tasks turn a bare 3 into an empty model.
    static const std::vector<Case> table {
        // Account and configuration.
        { "register", [](Received& r) { R::requestToRegisterWithPhoneNumber("13900000000", "pw 1", "1234_ios", record(r)); }, "register",
            { { "account", "13900000000" }, { "password", "pw 1" }, { "code", "1234_ios" } }, json(R"({"result":10000})"), "10000", "" },
        { "register failed", [](Received& r) { R::requestToRegisterWithPhoneNumber("13900000000", "pw", "1_ios", record(r)); }, "register",
            { { "account", "13900000000" }, { "password", "pw" }, { "code", "1_ios" } }, serverError, "nil", networkError },
        { "invite", [](Received& r) { R::requestToInviteWithPhoneNumber("13900000000", "AB12", record(r)); }, "invite",
            { { "account", "13900000000" }, { "inviteKey", "AB12" } }, json(R"({"result":12002})"), "12002", "" },
        { "invite not JSON", [](Received& r) { R::requestToInviteWithPhoneNumber("13900000000", "AB12", record(r)); }, "invite",
            { { "account", "13900000000" }, { "inviteKey", "AB12" } }, notJson, "nil", networkError },
        { "password result passed on unconverted", [](Received& r) { R::requestToChangePassWordWithPhoneNumber("13900000000", "new", record(r)); }, "modifyPassword",
            { { "account", "13900000000" }, { "newPassword", "new" } }, json(R"({"result":"15002"})"), "\"15002\"", "" },
        { "login", [](Received& r) { R::requestToLoginWithPhoneNumber("13900000000", "pw", record(r)); }, "login",
            { { "account", "13900000000" }, { "password", "pw" } },
            json(R"({"result":10000,"registerTime":"2016-01-05 08:00:00","info":{"lijin":"12.50","inviteKey":12345,"duihuanjilu":{"id":3}}})"),
            R"(10000 | {"duihuanjilu":[{"id":3}],"inviteKey":12345,"lijin":12.5} | "160105")", "" },
        { "login failed", [](Received& r) { R::requestToLoginWithPhoneNumber("13900000000", "pw", record(r)); }, "login",
            { { "account", "13900000000" }, { "password", "pw" } }, serverError, "nil | nil | nil", networkError },
        { "login with a top-level array", [](Received& r) { R::requestToLoginWithPhoneNumber("1", "p", record(r)); }, "login",
            { { "account", "1" }, { "password", "p" } }, topLevelArray, "nil | nil | nil", networkError },
        { "login with a short time and no info", [](Received& r) { R::requestToLoginWithPhoneNumber("1", "p", record(r)); }, "login",
            { { "account", "1" }, { "password", "p" } }, json(R"({"result":11002,"registerTime":"2016-01"})"), "11002 | {} | nil", "" },
        { "login with a numeric time", [](Received& r) { R::requestToLoginWithPhoneNumber("1", "p", record(r)); }, "login",
            { { "account", "1" }, { "password", "p" } }, json(R"({"registerTime":20160105,"info":null})"), "nil | {} | nil", "" },
        { "logout", [](Received& r) { R::requestToExitWithCompleteBlock(record(r)); }, "logout", accountOnly, json(R"({"result":10000})"), "10000", "" },
        { "logout failed", [](Received& r) { R::requestToExitWithCompleteBlock(record(r)); }, "logout", accountOnly, serverError, "nil", networkError },
        { "version check sends no account", [](Received& r) { R::requestToCheckVersionWithCompleteBlock(record(r)); }, "getConfig", {},
            json(R"({"config":{"versionApple":"12","minVersionApple":3,"updateInfoApple":null,"inviteLijin":2}})"),
            R"({"minVersionApple":3,"updateInfoApple":null,"versionApple":"12"})", "" },
        { "version check failed is silent", [](Received& r) { R::requestToCheckVersionWithCompleteBlock(record(r)); }, "getConfig", {}, serverError, nullptr, "" },
        { "version check with a top-level array is silent", [](Received& r) { R::requestToCheckVersionWithCompleteBlock(record(r)); }, "getConfig", {}, topLevelArray, nullptr, "" },
        { "share configuration", [](Received& r) { R::getShareContentWithCompleteBlock(record(r)); }, "getConfig", accountOnly,
            json(R"({"config":{"shareUrl":"s/1","webServerUrl":"http://w","jfqList":[{"id":7}]}})"), R"({"jfqList":[{"id":7}],"shareUrl":"s/1","webServerUrl":"http://w"})", "" },
        { "share configuration failed", [](Received& r) { R::getShareContentWithCompleteBlock(record(r)); }, "getConfig", accountOnly, serverError, "nil", "" },
        { "offer walls 7, 3, 1", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly,
            json(R"({"result":10000,"config":{"jfqList":[{"id":7},{"id":3},{"id":1}]}})"),
            "[7 guomeng 果盟捞金任意门 汇率：100积分=1元人民币,1 youmi 有米捞金任意门 汇率：100积分=1元人民币]", "" },
        { "offer walls with a text result", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly,
            json(R"({"result":"10000","config":{"jfqList":[{"id":"2"},{"id":5},7,{"id":2}]}})"),
            "[2 duomeng 多盟捞金任意门 汇率：100积分=1元人民币,5 dianle 点乐捞金任意门 汇率：100积分=1元人民币,2 duomeng 多盟捞金任意门 汇率：100积分=1元人民币]", "" },
        { "offer walls refused", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly,
            json(R"({"result":10001,"config":{"jfqList":[{"id":1}]}})"), "nil", "" },
        { "offer walls without a list", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly,
            json(R"({"result":10000,"config":{}})"), "[]", "" },
        { "offer walls with a list that is no array", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly,
            json(R"({"result":10000,"config":{"jfqList":{"id":1}}})"), "nil", "" },
        { "offer walls failed", [](Received& r) { MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", record(r)); }, "getConfig", accountOnly, serverError, "nil", "" },
        { "balance", [](Received& r) { R::getMoneyWithCompleteBlock(record(r)); }, "myMoney", accountOnly,
            json(R"({"userMoney":{"lijin":12.5},"friendShareGain":"1.5","todayGain":0.3,"friendCount":4})"), R"(12.5 | "1.5" | 0.3 | 4)", "" },
        { "balance without its object", [](Received& r) { R::getMoneyWithCompleteBlock(record(r)); }, "myMoney", accountOnly,
            json(R"({"userMoney":"12.5","todayGain":null})"), "nil | nil | null | nil", "" },
        { "balance failed", [](Received& r) { R::getMoneyWithCompleteBlock(record(r)); }, "myMoney", accountOnly, serverError, "nil | nil | nil | nil", networkError },
        { "share count has no completion", [](Received&) { R::requestToRecordShare(); }, "hongbaoShareCount", accountOnly, json(R"({"result":10000})"), nullptr, "" },
        { "share count failed shows nothing", [](Received&) { R::requestToRecordShare(); }, "hongbaoShareCount", accountOnly, serverError, nullptr, "" },
        { "commission total", [](Received& r) { R::findFriendsMoneyWithCompleteBlock(record(r)); }, "findShareLijinTotal", accountOnly,
            json(R"({"shareLijinTotal":3.5})"), "3.5", "" },
        { "commission total failed", [](Received& r) { R::findFriendsMoneyWithCompleteBlock(record(r)); }, "findShareLijinTotal", accountOnly, serverError, "nil", networkError },
        { "commission withdrawal", [](Received& r) { R::getFriendsMoneyWithCompleteBlock(record(r)); }, "getShareLijinTotal", accountOnly, json(R"({"result":10000})"), "10000", "" },
        { "commission withdrawal failed", [](Received& r) { R::getFriendsMoneyWithCompleteBlock(record(r)); }, "getShareLijinTotal", accountOnly, serverError, "nil", networkError },
        { "profile", [](Received& r) { R::getPersonDetailInfoWithCompleteBlock(record(r)); }, "myDetailInfo", accountOnly,
            json(R"({"info":{"nickname":"小明","sex":"1","address":null}})"), R"("小明" | "1" | null)", "" },
        { "profile failed keeps its error up", [](Received& r) { R::getPersonDetailInfoWithCompleteBlock(record(r)); }, "myDetailInfo", accountOnly, serverError,
            "nil | nil | nil", networkError },
        { "profile submit", [](Received& r) { R::submitDetailInfoWithNickName("小明", "2", "北京 朝阳", record(r)); }, "submitDetailInfo",
            { { "account", storedPhone }, { "nickname", "小明" }, { "sex", "2" }, { "address", "北京 朝阳" } }, json(R"({"result":10000})"), "10000", "" },
        { "profile submit failed shows nothing", [](Received& r) { R::submitDetailInfoWithNickName("a", "1", "b", record(r)); }, "submitDetailInfo",
            { { "account", storedPhone }, { "nickname", "a" }, { "sex", "1" }, { "address", "b" } }, serverError, "nil", "" },
        { "referral summary", [](Received& r) { FriendRequest::friendRequestResultWithString("getMyShareDetail", record(r)); }, "getMyShareDetail", accountOnly,
            json(R"({"friendShareRate":"0.1;0.05;0.02","share_friend_1":4,"share_friend_2":"2","share_friend_3":1,)"
                 R"("share_lijin_1":1.5,"share_lijin_2":"0.5","share_lijin_3":0.25,"inviteKey":"K7"})"),
            "first=grade=一,number=4,ratio=10,total=1.500000,second=grade=二,number=2,ratio=5,total=0.500000,"
            "third=grade=三,number=1,ratio=2,total=0.250000,invite=K7 all=7,2.25",
            "" },
        { "referral summary with one rate", [](Received& r) { FriendRequest::friendRequestResultWithString("getMyShareDetail", record(r)); }, "getMyShareDetail", accountOnly,
            json(R"({"friendShareRate":"0.57","share_friend_1":null,"share_friend_2":[1]})"),
            "first=grade=一,number=0,ratio=57,total=0.000000,second=grade=二,number=0,ratio=0,total=0.000000,"
            "third=grade=三,number=0,ratio=0,total=0.000000,invite=(null) all=0,0",
            "" },
        { "referral summary with a numeric rate", [](Received& r) { FriendRequest::friendRequestResultWithString("getMyShareDetail", record(r)); }, "getMyShareDetail", accountOnly,
            json(R"({"friendShareRate":0.5,"share_friend_1":3})"),
            "first=grade=一,number=3,ratio=50,total=0.000000,second=grade=二,number=0,ratio=0,total=0.000000,"
            "third=grade=三,number=0,ratio=0,total=0.000000,invite=(null) all=3,0",
            "" },
        { "referral summary failed", [](Received& r) { FriendRequest::friendRequestResultWithString("getMyShareDetail", record(r)); }, "getMyShareDetail", accountOnly,
            serverError, "nil", "网络状况不佳" },

        // Lists, tasks, ads, the draw and payouts.
        { "banners: apps win over activities", [](Received& r) { R::getImagesWithCompleteBlock(record(r)); }, "hotAppads", accountOnly,
            json(R"({"appads":[{"id":1,"picUrl":"a"}],"huoDongList":[{"bannerPicUrl":"b"}]})"), R"([{"id":1,"picUrl":"a"}] | nil | NO)", "" },
        { "banners: activities when there is no app", [](Received& r) { R::getImagesWithCompleteBlock(record(r)); }, "hotAppads", accountOnly,
            json(R"({"appads":[],"huoDongList":[{"bannerPicUrl":"b"},{"title":"t"}]})"), R"(nil | [{"bannerPicUrl":"b"},{"title":"t"}] | YES)", "" },
        { "banners: both empty", [](Received& r) { R::getImagesWithCompleteBlock(record(r)); }, "hotAppads", accountOnly,
            json(R"({"appads":[],"huoDongList":[]})"), "nil | [] | YES", "" },
        { "banners: a list that is no array", [](Received& r) { R::getImagesWithCompleteBlock(record(r)); }, "hotAppads", accountOnly,
            json(R"({"appads":"x"})"), "nil | nil | NO", "" },
        { "banners failed", [](Received& r) { R::getImagesWithCompleteBlock(record(r)); }, "hotAppads", accountOnly, serverError, "nil | nil | NO", "" },
        { "tasks split by category", [](Received& r) { R::getMissionListWithCompleteBlock(record(r)); }, "getMissionList", accountOnly,
            json(R"({"list":[{"category":1,"title":"a"},{"category":3,"title":"b"},{"category":"2","title":"c"},{"category":1,"title":"d"}]})"),
            R"([{"category":1,"title":"a"},{"category":1,"title":"d"}] | [{"category":2,"title":"c"}])", "" },
        { "tasks missing", [](Received& r) { R::getMissionListWithCompleteBlock(record(r)); }, "getMissionList", accountOnly, json("{}"), "[] | []", "" },
        { "tasks that are no array", [](Received& r) { R::getMissionListWithCompleteBlock(record(r)); }, "getMissionList", accountOnly,
            json(R"({"list":{"category":1}})"), "nil | nil", "" },
        { "app detail", [](Received& r) { R::getAPpDetailInfoWithId("42", record(r)); }, "appadForSingle", { { "account", storedPhone }, { "appId", "42" } },
            json(R"({"appad":{"id":42,"title":"t","missionList":[{"lijin":"0.5"}]}})"), R"({"id":42,"missionList":[{"lijin":0.5}],"title":"t"})", "" },
        { "app detail failed", [](Received& r) { R::getAPpDetailInfoWithId("42", record(r)); }, "appadForSingle", { { "account", storedPhone }, { "appId", "42" } },
            serverError, "nil", networkError },
        { "mall link without redirect", [](Received& r) { R::getDuibaURLWithRedirect(std::nullopt, record(r)); }, "getDuibaLoginUrl", accountOnly,
            json(R"({"url":"http://mall/login"})"), R"("http://mall/login")", "" },
        { "mall link with redirect", [](Received& r) { R::getDuibaURLWithRedirect("http://mall/a?b=1&c=中", record(r)); }, "getDuibaLoginUrl",
            { { "account", storedPhone }, { "redirect", "http://mall/a?b=1&c=中" } }, json(R"({"url":"u"})"), R"("u")", "" },
        { "mall link failed", [](Received& r) { R::getDuibaURLWithRedirect(std::nullopt, record(r)); }, "getDuibaLoginUrl", accountOnly, serverError, "nil", "" },
        { "messages with odd keys", [](Received& r) { R::getSystemMessageCompleteBlock(record(r)); }, "getUserMessages", accountOnly,
            json(R"({"systemMsgList":[{"id":7,"title":"t","unknown":{"a":1}},{"aid":"8","state":null}]})"), R"([{"aid":7,"title":"t"},{"aid":"8","state":null}])", "" },
        { "messages failed", [](Received& r) { R::getSystemMessageCompleteBlock(record(r)); }, "getUserMessages", accountOnly, serverError, "nil", networkError },
        { "points record page", [](Received& r) { R::getLijinRecordWithIndex(3, record(r)); }, "getMyLijinRecordByIndex", { { "account", storedPhone }, { "index", "3" } },
            json(R"({"list":[{"title":"x","lijin":"2.50","time":"2016-01-05","extra":1},{"lijin":null,"title":null},{"lijin":[1]}]})"),
            R"([{"lijin":2.5,"time":"2016-01-05","title":"x"},{},{}])", "" },
        { "points record failed", [](Received& r) { R::getLijinRecordWithIndex(0, record(r)); }, "getMyLijinRecordByIndex", { { "account", storedPhone }, { "index", "0" } },
            serverError, "nil", networkError },
        { "recommended apps", [](Received& r) { R::getRecommendListWithIndex(2, record(r)); }, "appads", { { "account", storedPhone }, { "index", "2" } },
            json(R"({"appads":[{"id":1,"missionList":"raw"}]})"), R"([{"id":1,"missionList":"raw"}])", "" },
        { "recommended apps failed", [](Received& r) { R::getRecommendListWithIndex(-1, record(r)); }, "appads", { { "account", storedPhone }, { "index", "-1" } },
            serverError, "nil", networkError },
        { "downloaded apps", [](Received& r) { R::getDownLoadAppWithCompleteBlock(record(r)); }, "myAppads", accountOnly,
            json(R"({"appads":[{"id":2,"missionList":[{"parameter":"3"}]}]})"), R"([{"id":2,"missionList":[{"parameter":3}]}])", "" },
        { "downloaded apps failed", [](Received& r) { R::getDownLoadAppWithCompleteBlock(record(r)); }, "myAppads", accountOnly, serverError, "nil", networkError },
        { "share tasks", [](Received& r) { R::getWeiXinShareListWithIndex(0, record(r)); }, "wxinShareAdList", { { "account", storedPhone }, { "index", "0" } },
            json(R"({"ads":[{"id":5,"shareContent":"s"},3]})"), R"([{"id":5,"shareContent":"s"},{}])", "" },
        { "share tasks failed", [](Received& r) { R::getWeiXinShareListWithIndex(1, record(r)); }, "wxinShareAdList", { { "account", storedPhone }, { "index", "1" } },
            serverError, "nil", networkError },
        { "first ad only", [](Received& r) { R::getAdListWithCompleteBlock(record(r)); }, "iosAdList", accountOnly,
            json(R"({"adList":[{"id":1,"title":"a"},{"id":2},{"id":3}]})"), R"({"id":1,"title":"a"})", "" },
        { "no ad", [](Received& r) { R::getAdListWithCompleteBlock(record(r)); }, "iosAdList", accountOnly, json(R"({"adList":[]})"), "nil", "" },
        { "ad list missing", [](Received& r) { R::getAdListWithCompleteBlock(record(r)); }, "iosAdList", accountOnly, json("{}"), "nil", "" },
        { "ads failed", [](Received& r) { R::getAdListWithCompleteBlock(record(r)); }, "iosAdList", accountOnly, serverError, "nil", "" },
        { "ad click", [](Received& r) { R::requestToClickAdverWithID("9", record(r)); }, "iosAdClick", { { "account", storedPhone }, { "adId", "9" } },
            json(R"({"result":10000})"), "10000", "" },
        { "ad click failed", [](Received& r) { R::requestToClickAdverWithID("9", record(r)); }, "iosAdClick", { { "account", storedPhone }, { "adId", "9" } },
            serverError, "nil", "" },
        { "draw count", [](Received& r) { R::getRewardCountWithCompleteBlock(record(r)); }, "getIosLotteryInfo", accountOnly, json(R"({"times":3})"), "3", "" },
        { "draw count failed", [](Received& r) { R::getRewardCountWithCompleteBlock(record(r)); }, "getIosLotteryInfo", accountOnly, serverError, "nil", "" },
        { "draw prize 4", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly, json(R"({"result":4})"), "4", "" },
        { "draw prize 0", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly, json(R"({"result":0})"), "0", "" },
        { "draw none left as text", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly, json(R"({"result":" 71001"})"), "71001", "" },
        { "draw failed is no prize", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly, serverError, "nil", "" },
        { "draw without a result is no prize", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly, json("{}"), "nil", "" },
        { "draw with an unreadable result is no prize", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly,
            json(R"({"result":"abc"})"), "nil", "" },
        { "draw with a null result is no prize", [](Received& r) { R::getRewardResultWithCompleteBlock(record(r)); }, "doIosLottery", accountOnly,
            json(R"({"result":null})"), "nil", "" },
        { "task reward to gain", [](Received& r) { R::getTotalLijinWithCompleteBlock(record(r)); }, "getMissionLijinToGain", accountOnly, json(R"({"lijin":"8.5"})"), R"("8.5")", "" },
        { "task reward failed", [](Received& r) { R::getTotalLijinWithCompleteBlock(record(r)); }, "getMissionLijinToGain", accountOnly, serverError, "nil", "" },
        { "payout items", [](Received& r) { R::getGoodsWithCompleteBlock(record(r)); }, "lijinDuihuanItems", accountOnly,
            json(R"({"items":[{"id":12.9,"price":"9.5","title":"t","picSmall":"p","picUrl":"q"},{"id":null,"price":[1],"type":{"a":1}}]})"),
            R"([{"id":12,"picSmall":"p","price":9.5,"title":"t"},{}])", "" },
        { "payout items failed are silent", [](Received& r) { R::getGoodsWithCompleteBlock(record(r)); }, "lijinDuihuanItems", accountOnly, serverError, nullptr, "" },
        { "payout items that are no array are silent", [](Received& r) { R::getGoodsWithCompleteBlock(record(r)); }, "lijinDuihuanItems", accountOnly,
            json(R"({"items":"none"})"), nullptr, "" },
        { "payout item detail", [](Received& r) { R::getDetailCommodityWithID(12, record(r)); }, "getDuiHuanItemInfoDetail", { { "account", storedPhone }, { "itemId", "12" } },
            json(R"({"item":{"id":12,"countRemain":"3","refreshTime":"9,12","description":"d"}})"), R"({"countRemain":3,"description":"d","id":12,"refreshTime":"9,12"})", "" },
        { "payout item detail failed is silent", [](Received& r) { R::getDetailCommodityWithID(12, record(r)); }, "getDuiHuanItemInfoDetail",
            { { "account", storedPhone }, { "itemId", "12" } }, serverError, nullptr, "" },
        { "payout", [](Received& r) { R::exchangeCommodityWithID(12, "张三", "a@b.cn", record(r)); }, "lijinDuiHuan",
            { { "account", storedPhone }, { "itemId", "12" }, { "count", "1" }, { "aliName", "张三" }, { "aliAccount", "a@b.cn" } }, json(R"({"result":18002})"), "18002", "" },
        { "payout failed", [](Received& r) { R::exchangeCommodityWithID(-3, "n", "a", record(r)); }, "lijinDuiHuan",
            { { "account", storedPhone }, { "itemId", "-3" }, { "count", "1" }, { "aliName", "n" }, { "aliAccount", "a" } }, serverError, "nil", "" },
        { "payout records", [](Received& r) { R::getExchangeResultWithCompleteBlock(record(r)); }, "myDuiHuanJiLu", accountOnly,
            json(R"({"jiluForE":[{"itemPrice":"1.5","state":"5","time":"2016-01-05 08:00","aliName":"n"},{"state":null,"duihuanId":[2]}]})"),
            R"([{"aliName":"n","itemPrice":1.5,"state":5,"time":"2016-01-05 08:00"},{}])", "" },
        { "payout records failed are silent", [](Received& r) { R::getExchangeResultWithCompleteBlock(record(r)); }, "myDuiHuanJiLu", accountOnly, serverError, nullptr, "" },
        { "payout records with a top-level array are silent", [](Received& r) { R::getExchangeResultWithCompleteBlock(record(r)); }, "myDuiHuanJiLu", accountOnly,
            topLevelArray, nullptr, "" },
    };
    // Returned by reference. The static lives for the whole run, so the reference stays valid.
    return table;
}

// Each test gets a fresh Application, a 320 × 568 device, a key window, a fresh Flashpane, the
// loopback server as the app server, and the stored phone number.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::resetShared();
        auto& device = AppEnvironment::shared().mutableDevice();
        device.screenWidth = 320;
        device.screenHeight = 568;
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        Flashpane::resetShared();
        // Routes the app's requests to the loopback server, so each operation is answered by the
        // reply its test scripted.
        server.useAsAppServer();
        // Operations read the account from this key when they are called, as
        // AccountIsTheStoredPhoneNumberAtTheTimeOfTheCall checks.
        MyTool::saveObject(Value(storedPhone), "phoneNumber");
        // Log output is discarded during tests. TearDown clears the sink by setting nullptr.
        Log::setSink([](const std::string&) {});
    }
    void TearDown() override
    {
        Log::setSink(nullptr);
        Flashpane::resetShared();
        window.reset();
        // Draining the main loop after the window is released lets any queued work run before the
        // Application is reset.
        RunLoop::main().runUntilIdle();
        Application::resetShared();
    }

    // Returns an empty string when the overlay is hidden or has no label, which matches the "" the
    // table uses for no overlay.
    static std::string overlayText()
    {
        auto pane = Flashpane::shared();
        return pane->isShown() && pane->label() ? pane->label()->text() : std::string();
    }

    // What the server read, less the frame that every request carries.
    static Fields ownFields(const testing_support::RecordedRequest& request)
    {
        Fields fields = request.form();
        // These five fields come with every request, so they are removed before the comparison
        // with the table's own fields.
        for (const char* frame : { "uuid", "v", "t", "c", "h" })
            fields.erase(frame);
        return fields;
    }

    // Declared first, so it is built before the server and window and destroyed after them.
    testing_support::TempHome home;
    LoopbackServer server;
    std::shared_ptr<Window> window;
};

}

TEST_F(ActionsTest, EachOperationSendsItsFieldsAndHandsOnItsReply)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each row starts with a fresh overlay and an empty request log, and scripts only its own
        // action's reply.
        Flashpane::resetShared();
        server.clearRequests();
        server.replyToAction(c.action, c.reply);

        Received received;
        // The completion is checked right after the call: completions must not run until the loop
        // delivers the reply.
        c.call(received);
        EXPECT_EQ(received.calls, 0) << "a completion must not run before the reply";
        // Running until idle delivers the reply and whatever completion and overlay work it
        // triggers.
        RunLoop::main().runUntilIdle();

        auto requests = server.requestsTo(LoopbackServer::actionPath(c.action));
        // Every operation makes exactly one request to its action's path, whether the reply
        // succeeds or fails.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(ownFields(requests[0]), c.fields);
        if (c.received) {
            EXPECT_EQ(received.calls, 1);
            EXPECT_EQ(received.values, c.received);
        } else {
            // Rows with a null received expect no call at all. This covers the share count, which
            // takes no completion, and the silent failures.
            EXPECT_EQ(received.calls, 0);
        }
        // Compared on every row, so a row with "" also checks that the operation left no overlay
        // showing.
        EXPECT_EQ(overlayText(), c.overlay);
    }
}

TEST_F(ActionsTest, VersionCheckKeepsTheInvitationRewardOfTheLastReply)
{
    // Holds the version the completion saw. The reward is read back from MyTool's store under
    // lijin.
    std::optional<Value> currentVersion;
    auto check = [&](const ScriptedReply& reply) {
        server.replyToAction("getConfig", reply);
        FirstHttpRequest::requestToCheckVersionWithCompleteBlock([&](std::shared_ptr<VersionModel> version) { currentVersion = version->currentVersionApple(); });
        RunLoop::main().runUntilIdle();
    };

    // An inviteLijin given as text is stored as that text, "2.5", and not turned into a number.
    check(json(R"({"config":{"inviteLijin":"2.5","versionApple":12}})"));
    EXPECT_EQ(MyTool::getObjectForKey("lijin"), OptionalValue(Value("2.5")));
    EXPECT_EQ(currentVersion, OptionalValue(Value(12)));

    // A failed check leaves the stored reward alone.
    check(serverError);
    // The completion is not expected to run for this failed reply, and the stored value keeps the
    // earlier reward.
    EXPECT_EQ(MyTool::getObjectForKey("lijin"), OptionalValue(Value("2.5")));

    check(json(R"({"config":{"inviteLijin":null}})"));
    // A null inviteLijin removes the stored key.
    EXPECT_EQ(MyTool::getObjectForKey("lijin"), std::nullopt);

    check(json(R"({"config":{"inviteLijin":3}})"));
    check(json(R"({"result":10000})"));
    // A reply with no config removes the reward the previous check stored. The store therefore
    // follows the last successful reply, not the last one that carried a reward.
    EXPECT_EQ(MyTool::getObjectForKey("lijin"), std::nullopt);
}

TEST_F(ActionsTest, AccountIsTheStoredPhoneNumberAtTheTimeOfTheCall)
{
    server.replyToAction("myMoney", json("{}"));
    // Passing no completion is accepted here, since only the requests are checked.
    FirstHttpRequest::getMoneyWithCompleteBlock(nullptr);
    MyTool::saveObject(Value("13700000000"), "phoneNumber");
    FirstHttpRequest::getMoneyWithCompleteBlock(nullptr);
    MyTool::removeObjectForKey("phoneNumber");
    // With the key removed, the account field is sent as an empty string.
    FirstHttpRequest::getMoneyWithCompleteBlock(nullptr);
    RunLoop::main().runUntilIdle();

    std::vector<std::string> accounts;
    for (const auto& request : server.requestsTo(LoopbackServer::actionPath("myMoney")))
        accounts.push_back(request.form()["account"]);
    // Sorted because the order in which the three requests reach the server is not asserted. The
    // empty account sorts first.
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts, (std::vector<std::string> { "", "13700000000", storedPhone }));
}

TEST(ReferralRatio, IsCountedInSinglePrecision)
{
    static const struct {
        const char* part;
        std::int64_t ratio;
    } cases[] = {
        { "0.57", 57 }, { "0.1", 10 }, { "0.29", 29 }, { "0.05", 5 }, { "1", 100 }, { " 0.3abc", 30 },
        { "", 0 }, { "abc", 0 }, { "-0.015", -1 }, { "1e30", std::numeric_limits<std::int64_t>::max() }, { "1e400", std::numeric_limits<std::int64_t>::max() },
    };
    // Each text stands for one part of a friendShareRate string, and the ratio is that value times
    // 100 as a whole number. Leading spaces are skipped and trailing junk is ignored (" 0.3abc"
    // gives 30). Unreadable text gives 0, and values too large for int64, including 1e400, which
    // is beyond double, clamp to the int64 maximum. In double precision 0.57 × 100 comes out
    // slightly under 57, while the expected ratio is 57.
    for (const auto& c : cases)
        EXPECT_EQ(FriendRequest::additionRatio(c.part), c.ratio) << c.part;
}

TEST(RegistrationDate, IsCutFromTheDateWithoutReadingPastTheText)
{
    static const struct {
        OptionalValue registerTime;
        std::optional<std::string> date;
    } cases[] = {
        { Value("2015-11-23 10:20:30"), "151123" },
        { Value("2016-01-05"), "160105" },
        { Value("2016-01-0"), std::nullopt },
        { Value(""), std::nullopt },
        { Value(20160105), std::nullopt },
        { Value(nullptr), std::nullopt },
        { std::nullopt, std::nullopt },
        { Value("２０１６年０１月０５日"), "１６０１０５" },
    };
    // registerTime becomes yymmdd from the characters at positions 2–3, 5–6 and 8–9, so
    // "2015-11-23 10:20:30" gives 151123. A text shorter than ten characters such as "2016-01-0",
    // a number, a null or no value gives nullopt. The full-width row shows that positions count
    // characters, not bytes.
    for (const auto& c : cases)
        EXPECT_EQ(FirstHttpRequest::registrationDate(c.registerTime), c.date) << Values::description(c.registerTime);
}
