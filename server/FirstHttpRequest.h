#pragma once

#include "platform/foundation/Values.h"
#include "server/AdverAdList.h"
#include "server/AppDetailAppad.h"
#include "server/CommodityDetailItem.h"
#include "server/DownListAppads.h"
#include "server/ExchangeResultModel.h"
#include "server/HotListHuoDongList.h"
#include "server/LoginInfo.h"
#include "server/MissionList.h"
#include "server/MoneyRecord.h"
#include "server/ProfitImgsAppads.h"
#include "server/RecListAppads.h"
#include "server/ReplyReader.h"
#include "server/ShareConfig.h"
#include "server/SystemDetailModel.h"
#include "server/VersionModel.h"
#include "server/WXinShareListAds.h"
#include "server/extractModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One operation per server action. Each builds the action's fields, sends them and calls
// its completion once, on the main thread, with the reply's values: plain values as the
// server sent them (a number or a numeric text; the screens convert them), records as
// models. When the request fails each operation does what its screen expects: most show
// "当前网络不给力呦!" and then call back with nothing for every value; some only call
// back with nothing; the payout ones and the version check do not call back at all.
//
// Every operation that takes no phone number sends the one stored at login as `account`.
class FirstHttpRequest {
public:
    // A list of records, or nothing when the request failed.
    template<typename T>
    using List = std::optional<std::vector<std::shared_ptr<T>>>;

    using ResultBlock = std::function<void(platform::OptionalValue result)>;
    using ValueBlock = std::function<void(platform::OptionalValue value)>;
    // The registration date is "yyMMdd", or nothing when the reply has no usable time.
    using LoginBlock = std::function<void(platform::OptionalValue result, std::shared_ptr<LoginInfo> info, std::optional<std::string> registerDate)>;
    using VersionBlock = std::function<void(std::shared_ptr<VersionModel> version)>;
    using ShareConfigBlock = std::function<void(std::shared_ptr<ShareConfig> config)>;
    using MoneyBlock = std::function<void(platform::OptionalValue lijin, platform::OptionalValue friendShareGain, platform::OptionalValue todayGain, platform::OptionalValue friendCount)>;
    using PersonDetailBlock = std::function<void(platform::OptionalValue nickname, platform::OptionalValue sex, platform::OptionalValue address)>;
    // App banners with isHuoDong NO, or, when the server has none, activity banners with
    // isHuoDong YES; nothing, nothing and NO when the request failed.
    using ImagesBlock = std::function<void(List<ProfitImgsAppads> appads, List<HotListHuoDongList> huoDongList, bool isHuoDong)>;
    using MissionListBlock = std::function<void(List<MissionList> firstCategory, List<MissionList> secondCategory)>;
    using AppDetailBlock = std::function<void(std::shared_ptr<AppDetailAppad> appad)>;
    using SystemMessageBlock = std::function<void(List<SystemDetailModel> messages)>;
    using LijinRecordBlock = std::function<void(List<MoneyRecord> records)>;
    using RecommendListBlock = std::function<void(List<RecListAppads> appads)>;
    using DownLoadAppBlock = std::function<void(List<DownListAppads> appads)>;
    using WeiXinShareListBlock = std::function<void(List<WXinShareListAds> ads)>;
    using AdListBlock = std::function<void(std::shared_ptr<AdverAdList> ad)>;
    // The prize index the server drew (0 to 8) or 71001 for no draw; nothing when the
    // request failed or the reply holds no number, which must never read as prize 0.
    using RewardResultBlock = std::function<void(std::optional<std::int64_t> result)>;
    using GoodsBlock = std::function<void(std::vector<std::shared_ptr<extractModel>> items)>;
    using CommodityBlock = std::function<void(std::shared_ptr<CommodityDetailItem> item)>;
    using ExchangeResultBlock = std::function<void(std::vector<std::shared_ptr<ExchangeResultModel>> records)>;
    // Called instead of the completion when a payout list, item or records request
    // failed, for the screen that must not wait for a completion that never comes.
    using FailBlock = std::function<void()>;

    // Account, configuration and balance.
    static void requestToRegisterWithPhoneNumber(const std::string& phoneNumber, const std::string& passWord, const std::string& code, ResultBlock completeBlock);
    static void requestToInviteWithPhoneNumber(const std::string& phoneNumber, const std::string& invitionString, ResultBlock completeBlock);
    static void requestToChangePassWordWithPhoneNumber(const std::string& phoneNumber, const std::string& newPassWord, ResultBlock completeBlock);
    static void requestToLoginWithPhoneNumber(const std::string& phoneNumber, const std::string& passWord, LoginBlock completeBlock);
    static void requestToExitWithCompleteBlock(ResultBlock completeBlock);
    // Sent before login too: it carries no account. Also stores the invitation reward.
    static void requestToCheckVersionWithCompleteBlock(VersionBlock completeBlock);
    static void getShareContentWithCompleteBlock(ShareConfigBlock completeBlock);
    static void getMoneyWithCompleteBlock(MoneyBlock completeBlock);
    static void requestToRecordShare();
    static void findFriendsMoneyWithCompleteBlock(ValueBlock completeBlock);
    static void getFriendsMoneyWithCompleteBlock(ResultBlock completeBlock);
    // Dismisses the overlay after the completion has run.
    static void getPersonDetailInfoWithCompleteBlock(PersonDetailBlock completeBlock);
    static void submitDetailInfoWithNickName(const std::string& nickName, const std::string& sex, const std::string& address, ResultBlock completeBlock);

    // Lists, tasks, ads, the draw and payouts.
    static void getImagesWithCompleteBlock(ImagesBlock completeBlock);
    static void getMissionListWithCompleteBlock(MissionListBlock completeBlock);
    static void getAPpDetailInfoWithId(const std::string& appId, AppDetailBlock completeBlock);
    // No redirect sends no `redirect` field at all.
    static void getDuibaURLWithRedirect(const std::optional<std::string>& redirect, ValueBlock completeBlock);
    static void getSystemMessageCompleteBlock(SystemMessageBlock completeBlock);
    static void getLijinRecordWithIndex(std::int32_t index, LijinRecordBlock completeBlock);
    // Dismisses the overlay after the completion has run.
    static void getRecommendListWithIndex(std::int32_t index, RecommendListBlock completeBlock);
    static void getDownLoadAppWithCompleteBlock(DownLoadAppBlock completeBlock);
    static void getWeiXinShareListWithIndex(std::int32_t index, WeiXinShareListBlock completeBlock);
    static void getAdListWithCompleteBlock(AdListBlock completeBlock);
    static void requestToClickAdverWithID(const std::string& adId, ResultBlock completeBlock);
    static void getRewardCountWithCompleteBlock(ValueBlock completeBlock);
    static void getRewardResultWithCompleteBlock(RewardResultBlock completeBlock);
    static void getTotalLijinWithCompleteBlock(ValueBlock completeBlock);
    static void getGoodsWithCompleteBlock(GoodsBlock completeBlock, FailBlock failBlock = {});
    static void getDetailCommodityWithID(std::int32_t itemId, CommodityBlock completeBlock, FailBlock failBlock = {});
    static void exchangeCommodityWithID(std::int32_t itemId, const std::string& aliName, const std::string& aliAccount, ResultBlock completeBlock);
    static void getExchangeResultWithCompleteBlock(ExchangeResultBlock completeBlock, FailBlock failBlock = {});

    // Reply decoding, apart from the network so that any reply can be tried on it. Nothing
    // back means: handle the reply as a failed request.
    static DecodedReply<platform::OptionalValue> decodeResultReply(const platform::OptionalValue& reply);
    // One top-level value of the reply (`times`, `lijin`, `url`, `shareLijinTotal`).
    static DecodedReply<platform::OptionalValue> decodeValueReply(const platform::OptionalValue& reply, const std::string& key);
    static DecodedReply<platform::OptionalValue, std::shared_ptr<LoginInfo>, std::optional<std::string>> decodeLoginReply(const platform::OptionalValue& reply);
    // The invitation reward to store (nothing: remove it) and the version model.
    static DecodedReply<platform::OptionalValue, std::shared_ptr<VersionModel>> decodeCheckVersionReply(const platform::OptionalValue& reply);
    static DecodedReply<std::shared_ptr<ShareConfig>> decodeShareContentReply(const platform::OptionalValue& reply);
    static DecodedReply<platform::OptionalValue, platform::OptionalValue, platform::OptionalValue, platform::OptionalValue> decodeMoneyReply(const platform::OptionalValue& reply);
    static DecodedReply<platform::OptionalValue, platform::OptionalValue, platform::OptionalValue> decodePersonDetailReply(const platform::OptionalValue& reply);
    static DecodedReply<List<ProfitImgsAppads>, List<HotListHuoDongList>, bool> decodeImagesReply(const platform::OptionalValue& reply);
    static DecodedReply<List<MissionList>, List<MissionList>> decodeMissionListReply(const platform::OptionalValue& reply);
    static DecodedReply<std::shared_ptr<AppDetailAppad>> decodeAppDetailReply(const platform::OptionalValue& reply);
    static DecodedReply<List<SystemDetailModel>> decodeSystemMessageReply(const platform::OptionalValue& reply);
    static DecodedReply<List<MoneyRecord>> decodeLijinRecordReply(const platform::OptionalValue& reply);
    static DecodedReply<List<RecListAppads>> decodeRecommendListReply(const platform::OptionalValue& reply);
    static DecodedReply<List<DownListAppads>> decodeDownLoadAppReply(const platform::OptionalValue& reply);
    static DecodedReply<List<WXinShareListAds>> decodeWeiXinShareListReply(const platform::OptionalValue& reply);
    static DecodedReply<std::shared_ptr<AdverAdList>> decodeAdListReply(const platform::OptionalValue& reply);
    static DecodedReply<std::optional<std::int64_t>> decodeRewardResultReply(const platform::OptionalValue& reply);
    static DecodedReply<std::vector<std::shared_ptr<extractModel>>> decodeGoodsReply(const platform::OptionalValue& reply);
    static DecodedReply<std::shared_ptr<CommodityDetailItem>> decodeDetailCommodityReply(const platform::OptionalValue& reply);
    static DecodedReply<std::vector<std::shared_ptr<ExchangeResultModel>>> decodeExchangeResultReply(const platform::OptionalValue& reply);

    // "yyMMdd" from a "yyyy-MM-dd HH:mm:ss" text; nothing for anything shorter than a date.
    static std::optional<std::string> registrationDate(const platform::OptionalValue& registerTime);
};
