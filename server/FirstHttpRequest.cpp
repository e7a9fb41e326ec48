/*
 * Builds the request fields for each server action, sends them through
 * BaseRequest::requestWithString and, in the reply callback, runs the matching decode function
 * before handing the decoded values to RequestDelivery::deliver with the NilReply mode the screen
 * needs. Two helpers cover the common shapes: sendForResult for replies that carry only `result`,
 * and sendForValue for account-only requests whose reply carries one named value. accountWith
 * starts from the account fields and adds extra ones on top. A few operations act after delivery,
 * storing the invitation reward or dismissing the Flashpane overlay, and three payout requests can
 * route a failed decode to a fail block instead.
 */
#include "server/FirstHttpRequest.h"

#include "server/BaseRequest.h"
#include "server/RequestDelivery.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"

#include <string>
#include <utility>

using platform::OptionalValue;
using platform::Value;

namespace {

// Sends an action whose reply carries only `result`.
void sendForResult(const std::string& action, Value fields, NilReply outcome, bool logs, FirstHttpRequest::ResultBlock completeBlock)
{
    // The completion is moved into the lambda, so each pending request owns its own copy. When
    // `logs` is set, the raw reply is logged before decoding, so it is logged whether or not it
    // decodes.
    BaseRequest::requestWithString(action, fields, [outcome, logs, completeBlock = std::move(completeBlock)](OptionalValue reply) {
        if (logs)
            RequestDelivery::logReply(reply);
        // decodeResultReply yields nothing when the reply is not an object, and deliver then
        // handles it as a failed request according to `outcome`.
        RequestDelivery::deliver(FirstHttpRequest::decodeResultReply(reply), outcome, completeBlock);
    });
}

// Sends an action that sends only the account and whose reply carries one named value.
void sendForValue(const std::string& action, const std::string& key, NilReply outcome, bool logs, FirstHttpRequest::ValueBlock completeBlock)
{
    BaseRequest::requestWithString(action, RequestDelivery::accountFields(), [key, outcome, logs, completeBlock = std::move(completeBlock)](OptionalValue reply) {
        // Unlike sendForResult, only a decoded reply is logged, and what is logged is the
        // extracted value rather than the whole reply.
        auto decoded = FirstHttpRequest::decodeValueReply(reply, key);
        if (logs && decoded)
            RequestDelivery::logReply(std::get<0>(*decoded));
        RequestDelivery::deliver(std::move(decoded), outcome, completeBlock);
    });
}

// Copies the account fields and sets each extra pair in order, so a key that is already present,
// or repeated in `more`, ends up with the last value given.
Value accountWith(std::initializer_list<std::pair<const char*, Value>> more)
{
    Value fields = RequestDelivery::accountFields();
    for (const auto& [key, value] : more)
        fields[key] = value;
    return fields;
}

}

// The fields are built from scratch rather than from accountFields, so the number passed in is
// sent as `account`, not the stored one.
void FirstHttpRequest::requestToRegisterWithPhoneNumber(const std::string& phoneNumber, const std::string& passWord, const std::string& code, ResultBlock completeBlock)
{
    Value fields = Value::object();
    fields["account"] = phoneNumber;
    fields["password"] = passWord;
    fields["code"] = code;
    sendForResult("register", std::move(fields), NilReply::OverlayAndNils, true, std::move(completeBlock));
}

// Same shape as registration: the given number goes as `account` and the invitation text as
// `inviteKey`.
void FirstHttpRequest::requestToInviteWithPhoneNumber(const std::string& phoneNumber, const std::string& invitionString, ResultBlock completeBlock)
{
    Value fields = Value::object();
    fields["account"] = phoneNumber;
    fields["inviteKey"] = invitionString;
    sendForResult("invite", std::move(fields), NilReply::OverlayAndNils, true, std::move(completeBlock));
}

// Only the new password is sent, under `newPassword`, next to the given number.
void FirstHttpRequest::requestToChangePassWordWithPhoneNumber(const std::string& phoneNumber, const std::string& newPassWord, ResultBlock completeBlock)
{
    Value fields = Value::object();
    fields["account"] = phoneNumber;
    fields["newPassword"] = newPassWord;
    sendForResult("modifyPassword", std::move(fields), NilReply::OverlayAndNils, true, std::move(completeBlock));
}

// Login does not go through sendForResult because its reply decodes into three values: the result,
// the LoginInfo model and the yyMMdd registration date. The reply is always logged.
void FirstHttpRequest::requestToLoginWithPhoneNumber(const std::string& phoneNumber, const std::string& passWord, LoginBlock completeBlock)
{
    Value fields = Value::object();
    fields["account"] = phoneNumber;
    fields["password"] = passWord;
    BaseRequest::requestWithString("login", fields, [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::logReply(reply);
        RequestDelivery::deliver(decodeLoginReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::requestToExitWithCompleteBlock(ResultBlock completeBlock)
{
    // Logout sends only the account fields, and its reply is the plain `result`.
    sendForResult("logout", RequestDelivery::accountFields(), NilReply::OverlayAndNils, true, std::move(completeBlock));
}

void FirstHttpRequest::requestToCheckVersionWithCompleteBlock(VersionBlock completeBlock)
{
    // Passing std::nullopt instead of accountFields() is what lets this run before login.
    BaseRequest::requestWithString("getConfig", std::nullopt, [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        auto decoded = decodeCheckVersionReply(reply);
        // A reply that does not decode returns without calling the completion and without touching
        // the stored reward, so a failed check keeps the previous reward.
        if (!decoded)
            return;
        auto& [inviteLijin, version] = *decoded;
        // The profit tab reads the invitation reward from here; a reply without one removes it.
        MyTool::saveObject(inviteLijin, "lijin");
        // The completion is optional here; an empty function is skipped after the reward is saved.
        if (completeBlock)
            completeBlock(std::move(version));
    });
}

void FirstHttpRequest::getShareContentWithCompleteBlock(ShareConfigBlock completeBlock)
{
    // Same getConfig action as the version check, but this one sends the account and reads
    // `config` into a ShareConfig.
    BaseRequest::requestWithString("getConfig", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeShareContentReply(reply), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getMoneyWithCompleteBlock(MoneyBlock completeBlock)
{
    // The four balance values are read from different places in the reply; see decodeMoneyReply.
    BaseRequest::requestWithString("myMoney", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeMoneyReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::requestToRecordShare()
{
    // There is no completion at all: the reply, when present, is only logged, and a failed request
    // leaves no trace.
    BaseRequest::requestWithString("hongbaoShareCount", RequestDelivery::accountFields(), [](OptionalValue reply) {
        if (reply)
            RequestDelivery::logReply(reply);
    });
}

void FirstHttpRequest::findFriendsMoneyWithCompleteBlock(ValueBlock completeBlock)
{
    // This reads the top-level `shareLijinTotal` value, while getFriendsMoney below gets only
    // `result` from a different action. Neither logs.
    sendForValue("findShareLijinTotal", "shareLijinTotal", NilReply::OverlayAndNils, false, std::move(completeBlock));
}

void FirstHttpRequest::getFriendsMoneyWithCompleteBlock(ResultBlock completeBlock)
{
    sendForResult("getShareLijinTotal", RequestDelivery::accountFields(), NilReply::OverlayAndNils, false, std::move(completeBlock));
}

void FirstHttpRequest::getPersonDetailInfoWithCompleteBlock(PersonDetailBlock completeBlock)
{
    BaseRequest::requestWithString("myDetailInfo", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        auto decoded = decodePersonDetailReply(reply);
        // Captured before `decoded` is moved into deliver, so the check after delivery does not
        // read a moved-from value.
        bool arrived = decoded.has_value();
        RequestDelivery::deliver(std::move(decoded), NilReply::OverlayAndNils, completeBlock);
        // The profile screen's loading overlay ends here; after a failure the error text
        // stays up instead.
        if (arrived)
            Flashpane::dismiss();
    });
}

void FirstHttpRequest::submitDetailInfoWithNickName(const std::string& nickName, const std::string& sex, const std::string& address, ResultBlock completeBlock)
{
    // The three profile fields go on top of the account fields. A failed submit uses
    // NilReply::Nils rather than OverlayAndNils, and the reply is not logged.
    sendForResult("submitDetailInfo", accountWith({ { "nickname", nickName }, { "sex", sex }, { "address", address } }), NilReply::Nils, false, std::move(completeBlock));
}

void FirstHttpRequest::getImagesWithCompleteBlock(ImagesBlock completeBlock)
{
    BaseRequest::requestWithString("hotAppads", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeImagesReply(reply), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getMissionListWithCompleteBlock(MissionListBlock completeBlock)
{
    BaseRequest::requestWithString("getMissionList", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::logReply(reply);
        RequestDelivery::deliver(decodeMissionListReply(reply), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getAPpDetailInfoWithId(const std::string& appId, AppDetailBlock completeBlock)
{
    // appId is added on top of the account fields, and the reply's `appad` object becomes the
    // model.
    BaseRequest::requestWithString("appadForSingle", accountWith({ { "appId", appId } }), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeAppDetailReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::getDuibaURLWithRedirect(const std::optional<std::string>& redirect, ValueBlock completeBlock)
{
    Value fields = RequestDelivery::accountFields();
    if (redirect)
        fields["redirect"] = *redirect;
    BaseRequest::requestWithString("getDuibaLoginUrl", fields, [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        // The login URL comes back as the top-level `url` value.
        RequestDelivery::deliver(decodeValueReply(reply, "url"), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getSystemMessageCompleteBlock(SystemMessageBlock completeBlock)
{
    BaseRequest::requestWithString("getUserMessages", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeSystemMessageReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::getLijinRecordWithIndex(std::int32_t index, LijinRecordBlock completeBlock)
{
    // The page index is sent as a number here, while the payout calls below send itemId as text.
    BaseRequest::requestWithString("getMyLijinRecordByIndex", accountWith({ { "index", index } }), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeLijinRecordReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::getRecommendListWithIndex(std::int32_t index, RecommendListBlock completeBlock)
{
    BaseRequest::requestWithString("appads", accountWith({ { "index", index } }), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        auto decoded = decodeRecommendListReply(reply);
        bool arrived = decoded.has_value();
        RequestDelivery::deliver(std::move(decoded), NilReply::OverlayAndNils, completeBlock);
        // As with the profile details, the overlay is dismissed only after a decoded reply and
        // only once the completion has run.
        if (arrived)
            Flashpane::dismiss();
    });
}

void FirstHttpRequest::getDownLoadAppWithCompleteBlock(DownLoadAppBlock completeBlock)
{
    BaseRequest::requestWithString("myAppads", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeDownLoadAppReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::getWeiXinShareListWithIndex(std::int32_t index, WeiXinShareListBlock completeBlock)
{
    BaseRequest::requestWithString("wxinShareAdList", accountWith({ { "index", index } }), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeWeiXinShareListReply(reply), NilReply::OverlayAndNils, completeBlock);
    });
}

void FirstHttpRequest::getAdListWithCompleteBlock(AdListBlock completeBlock)
{
    // Only the first ad of `adList` reaches the completion; see decodeAdListReply.
    BaseRequest::requestWithString("iosAdList", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::deliver(decodeAdListReply(reply), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::requestToClickAdverWithID(const std::string& adId, ResultBlock completeBlock)
{
    // The clicked ad's id goes on top of the account fields, and the reply is logged.
    sendForResult("iosAdClick", accountWith({ { "adId", adId } }), NilReply::Nils, true, std::move(completeBlock));
}

void FirstHttpRequest::getRewardCountWithCompleteBlock(ValueBlock completeBlock)
{
    BaseRequest::requestWithString("getIosLotteryInfo", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        // The whole reply is logged before decoding, and the remaining draw count is its top-level
        // `times` value.
        RequestDelivery::logReply(reply);
        RequestDelivery::deliver(decodeValueReply(reply, "times"), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getRewardResultWithCompleteBlock(RewardResultBlock completeBlock)
{
    BaseRequest::requestWithString("doIosLottery", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock)](OptionalValue reply) {
        RequestDelivery::logReply(reply);
        // The draw result passes through wholeNumber while decoding, so a non-numeric result
        // arrives as nothing rather than as 0.
        RequestDelivery::deliver(decodeRewardResultReply(reply), NilReply::Nils, completeBlock);
    });
}

void FirstHttpRequest::getTotalLijinWithCompleteBlock(ValueBlock completeBlock)
{
    // Reads the top-level `lijin` value and logs only that value.
    sendForValue("getMissionLijinToGain", "lijin", NilReply::Nils, true, std::move(completeBlock));
}

void FirstHttpRequest::getGoodsWithCompleteBlock(GoodsBlock completeBlock, FailBlock failBlock)
{
    BaseRequest::requestWithString("lijinDuihuanItems", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock), failBlock = std::move(failBlock)](OptionalValue reply) {
        auto decoded = decodeGoodsReply(reply);
        // `return failBlock();` both calls the fail block and ends the callback, so deliver never
        // sees this failed decode. Without a fail block, the failure falls through to deliver with
        // NilReply::Silent.
        if (!decoded && failBlock)
            return failBlock();
        RequestDelivery::deliver(std::move(decoded), NilReply::Silent, completeBlock);
    });
}

void FirstHttpRequest::getDetailCommodityWithID(std::int32_t itemId, CommodityBlock completeBlock, FailBlock failBlock)
{
    // itemId goes as decimal text, so 42 is sent as "42".
    BaseRequest::requestWithString("getDuiHuanItemInfoDetail", accountWith({ { "itemId", std::to_string(itemId) } }), [completeBlock = std::move(completeBlock), failBlock = std::move(failBlock)](OptionalValue reply) {
        RequestDelivery::logReply(reply);
        auto decoded = decodeDetailCommodityReply(reply);
        if (!decoded && failBlock)
            return failBlock();
        RequestDelivery::deliver(std::move(decoded), NilReply::Silent, completeBlock);
    });
}

void FirstHttpRequest::exchangeCommodityWithID(std::int32_t itemId, const std::string& aliName, const std::string& aliAccount, ResultBlock completeBlock)
{
    // One piece per payout: the server takes the count as text like every other field.
    Value fields = accountWith({ { "itemId", std::to_string(itemId) }, { "count", "1" }, { "aliName", aliName }, { "aliAccount", aliAccount } });
    // The payout reply is logged and carries only `result`. A failed request uses NilReply::Nils.
    sendForResult("lijinDuiHuan", std::move(fields), NilReply::Nils, true, std::move(completeBlock));
}

void FirstHttpRequest::getExchangeResultWithCompleteBlock(ExchangeResultBlock completeBlock, FailBlock failBlock)
{
    BaseRequest::requestWithString("myDuiHuanJiLu", RequestDelivery::accountFields(), [completeBlock = std::move(completeBlock), failBlock = std::move(failBlock)](OptionalValue reply) {
        auto decoded = decodeExchangeResultReply(reply);
        // Same fail-block routing as the goods list: a set fail block replaces deliver on a failed
        // decode.
        if (!decoded && failBlock)
            return failBlock();
        RequestDelivery::deliver(std::move(decoded), NilReply::Silent, completeBlock);
    });
}
