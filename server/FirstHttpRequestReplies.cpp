/*
 * Turns raw server replies into the value tuples that the request callbacks deliver, without any
 * network involved. Every decoder first requires the reply to be an object and returns nothing
 * otherwise, which callers handle as a failed request. Beyond that, a missing array makes the list
 * decoders fail, while single values and models are passed on as read, without further checks.
 * familyList and listReply cover replies that are one array of models; wholeNumber accepts the
 * draw result only when it is really numeric; registrationDate cuts yyMMdd out of the registration
 * time text.
 */
#include "server/FirstHttpRequest.h"

#include "platform/foundation/Text.h"

#include <cctype>
#include <cmath>
#include <limits>

using platform::OptionalValue;
using platform::Value;

namespace {

// A list of family models built from the array under the key; nothing when the key holds
// something that is not an array.
template<typename T>
FirstHttpRequest::List<T> familyList(const Value& reply, const std::string& key)
{
    // arrayAt yields null when the key is missing or holds no array; otherwise the elements are
    // turned into models with the type's modelObjectWithDictionary.
    const Value* array = ReplyReader::arrayAt(reply, key);
    if (!array)
        return std::nullopt;
    return ReplyReader::models<T>(*array, [](const Value& element) { return T::modelObjectWithDictionary(element); });
}

// A reply that is one family list under the key; nothing when the reply is no object or
// the key holds no array.
template<typename T>
DecodedReply<FirstHttpRequest::List<T>> listReply(const OptionalValue& reply, const std::string& key)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    auto list = familyList<T>(*object, key);
    if (!list)
        return std::nullopt;
    // Wrapped in a one-element tuple to match DecodedReply's shape.
    return std::make_tuple(std::move(list));
}

// The draw's result as a whole number, or nothing when the value is not a number at all:
// a missing or unreadable result must not look like the first prize.
std::optional<std::int64_t> wholeNumber(const OptionalValue& value)
{
    if (!value)
        return std::nullopt;
    // Unsigned values above the int64 maximum are clamped to 9223372036854775807 instead of
    // wrapping to a negative number.
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    // NaN and infinities give nothing; finite values go through saturatingInt64.
    if (value->is_number_float()) {
        double number = value->get<double>();
        if (!std::isfinite(number))
            return std::nullopt;
        return platform::Values::saturatingInt64(number);
    }
    // Text counts only when a digit follows any leading whitespace and one optional sign. " -3" is
    // passed to integerValue, while "abc" or a lone "+" gives nothing instead of a parsed 0.
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        std::size_t i = 0;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        return platform::Values::integerValue(*value);
    }
    // Booleans, null, objects and arrays give nothing.
    return std::nullopt;
}

}

std::optional<std::string> FirstHttpRequest::registrationDate(const OptionalValue& registerTime)
{
    auto text = platform::Values::stringValue(registerTime);
    // Length is checked with Text::length before substring, so the two-character pieces at offsets
    // 2, 5 and 8 of "yyyy-MM-dd" are yy, MM and dd. Only the first ten characters matter, so a
    // missing time part still gives a date.
    if (!text || platform::Text::length(*text) < 10)
        return std::nullopt;
    using platform::Text::substring;
    return substring(*text, 2, 2) + substring(*text, 5, 2) + substring(*text, 8, 2);
}

DecodedReply<OptionalValue> FirstHttpRequest::decodeResultReply(const OptionalValue& reply)
{
    // A result reply is just a value reply read under `result`.
    return decodeValueReply(reply, "result");
}

DecodedReply<OptionalValue> FirstHttpRequest::decodeValueReply(const OptionalValue& reply, const std::string& key)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // Only the reply being an object is checked; a missing key still decodes, and the caller gets
    // whatever ReplyReader::value yields for it.
    return std::make_tuple(ReplyReader::value(object, key));
}

DecodedReply<OptionalValue, std::shared_ptr<LoginInfo>, std::optional<std::string>> FirstHttpRequest::decodeLoginReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // The three parts are read independently: a short or missing `registerTime` gives no date
    // without failing the decode.
    return std::make_tuple(ReplyReader::value(object, "result"), LoginInfo::modelObjectWithDictionary(ReplyReader::value(object, "info")),
        registrationDate(ReplyReader::value(object, "registerTime")));
}

DecodedReply<OptionalValue, std::shared_ptr<VersionModel>> FirstHttpRequest::decodeCheckVersionReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    OptionalValue config = ReplyReader::value(object, "config");
    // `config` is read twice: whole for VersionModel, and through objectAt for its `inviteLijin`.
    OptionalValue inviteLijin = ReplyReader::value(ReplyReader::objectAt(object, "config"), "inviteLijin");
    // The defaults cannot hold a JSON null; a null reward counts as none.
    if (inviteLijin && inviteLijin->is_null())
        inviteLijin.reset();
    return std::make_tuple(std::move(inviteLijin), VersionModel::modelWithDictionary(config));
}

DecodedReply<std::shared_ptr<ShareConfig>> FirstHttpRequest::decodeShareContentReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // The share settings live under the same `config` key that the version check reads.
    return std::make_tuple(ShareConfig::modelObjectWithDictionary(ReplyReader::value(object, "config")));
}

DecodedReply<OptionalValue, OptionalValue, OptionalValue, OptionalValue> FirstHttpRequest::decodeMoneyReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // `lijin` is nested under `userMoney`; the other three values are top-level.
    return std::make_tuple(ReplyReader::value(ReplyReader::objectAt(object, "userMoney"), "lijin"), ReplyReader::value(object, "friendShareGain"),
        ReplyReader::value(object, "todayGain"), ReplyReader::value(object, "friendCount"));
}

DecodedReply<OptionalValue, OptionalValue, OptionalValue> FirstHttpRequest::decodePersonDetailReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // All three profile fields are read from the `info` object.
    const Value* info = ReplyReader::objectAt(object, "info");
    return std::make_tuple(ReplyReader::value(info, "nickname"), ReplyReader::value(info, "sex"), ReplyReader::value(info, "address"));
}

DecodedReply<FirstHttpRequest::List<ProfitImgsAppads>, FirstHttpRequest::List<HotListHuoDongList>, bool> FirstHttpRequest::decodeImagesReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // Activities stand in only when there is no app to promote.
    const Value* appads = ReplyReader::arrayAt(*object, "appads");
    // A reply without an `appads` array fails entirely, even when `huoDongList` is present.
    if (!appads)
        return std::nullopt;
    // A non-empty `appads` wins: activities are not read, and the activity slot is an empty
    // optional, not an empty list.
    if (!appads->empty())
        return std::make_tuple(familyList<ProfitImgsAppads>(*object, "appads"), List<HotListHuoDongList> {}, false);
    // Reached only when there are no apps. Here a missing `huoDongList` fails the decode.
    auto huoDongList = familyList<HotListHuoDongList>(*object, "huoDongList");
    if (!huoDongList)
        return std::nullopt;
    return std::make_tuple(List<ProfitImgsAppads> {}, std::move(huoDongList), true);
}

DecodedReply<FirstHttpRequest::List<MissionList>, FirstHttpRequest::List<MissionList>> FirstHttpRequest::decodeMissionListReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    auto missions = familyList<MissionList>(*object, "list");
    if (!missions)
        return std::nullopt;
    std::vector<std::shared_ptr<MissionList>> first;
    std::vector<std::shared_ptr<MissionList>> second;
    // Missions are split by category in server order: 1 goes to the first list, 2 to the second,
    // and any other category is dropped.
    for (auto& mission : *missions) {
        if (mission->category() == 1)
            first.push_back(std::move(mission));
        else if (mission->category() == 2)
            second.push_back(std::move(mission));
    }
    // On success both lists are always present, though either may be empty.
    return std::make_tuple(List<MissionList>(std::move(first)), List<MissionList>(std::move(second)));
}

DecodedReply<std::shared_ptr<AppDetailAppad>> FirstHttpRequest::decodeAppDetailReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    return std::make_tuple(AppDetailAppad::modelObjectWithDictionary(ReplyReader::value(object, "appad")));
}

DecodedReply<FirstHttpRequest::List<SystemDetailModel>> FirstHttpRequest::decodeSystemMessageReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    const Value* array = ReplyReader::arrayAt(*object, "systemMsgList");
    if (!array)
        return std::nullopt;
    // System messages are built from a default-constructed model filled by initWithDictionary, not
    // from a factory.
    return std::make_tuple(List<SystemDetailModel>(ReplyReader::models<SystemDetailModel>(*array, [](const Value& element) {
        auto message = std::make_shared<SystemDetailModel>();
        message->initWithDictionary(element);
        return message;
    })));
}

DecodedReply<FirstHttpRequest::List<MoneyRecord>> FirstHttpRequest::decodeLijinRecordReply(const OptionalValue& reply)
{
    // Money records come from the `list` array.
    return listReply<MoneyRecord>(reply, "list");
}

DecodedReply<FirstHttpRequest::List<RecListAppads>> FirstHttpRequest::decodeRecommendListReply(const OptionalValue& reply)
{
    // Recommended apps come from the `appads` array.
    return listReply<RecListAppads>(reply, "appads");
}

DecodedReply<FirstHttpRequest::List<DownListAppads>> FirstHttpRequest::decodeDownLoadAppReply(const OptionalValue& reply)
{
    return listReply<DownListAppads>(reply, "appads");
}

DecodedReply<FirstHttpRequest::List<WXinShareListAds>> FirstHttpRequest::decodeWeiXinShareListReply(const OptionalValue& reply)
{
    // WeChat share ads come from the `ads` array.
    return listReply<WXinShareListAds>(reply, "ads");
}

DecodedReply<std::shared_ptr<AdverAdList>> FirstHttpRequest::decodeAdListReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    const Value* ads = ReplyReader::arrayAt(*object, "adList");
    if (!ads)
        return std::nullopt;
    // The pop-up shows one ad; the server's first is the one.
    if (ads->empty())
        return std::make_tuple(std::shared_ptr<AdverAdList>());
    return std::make_tuple(AdverAdList::modelObjectWithDictionary(ads->front()));
}

DecodedReply<std::optional<std::int64_t>> FirstHttpRequest::decodeRewardResultReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // The reply decodes as long as it is an object. A missing or non-numeric `result` gives
    // nothing inside that successful decode.
    return std::make_tuple(wholeNumber(ReplyReader::value(object, "result")));
}

DecodedReply<std::vector<std::shared_ptr<extractModel>>> FirstHttpRequest::decodeGoodsReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    const Value* items = ReplyReader::arrayAt(*object, "items");
    if (!items)
        return std::nullopt;
    // Goods are a plain vector, not an optional list, so a successful decode always hands over a
    // list; failure shows only as no decode at all.
    return std::make_tuple(ReplyReader::models<extractModel>(*items, [](const Value& element) { return extractModel::modelWithDictionary(element); }));
}

DecodedReply<std::shared_ptr<CommodityDetailItem>> FirstHttpRequest::decodeDetailCommodityReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // The item detail is the reply's `item` object.
    return std::make_tuple(CommodityDetailItem::modelObjectWithDictionary(ReplyReader::value(object, "item")));
}

DecodedReply<std::vector<std::shared_ptr<ExchangeResultModel>>> FirstHttpRequest::decodeExchangeResultReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;
    // Exchange records come from the `jiluForE` array; without it the decode fails.
    const Value* records = ReplyReader::arrayAt(*object, "jiluForE");
    if (!records)
        return std::nullopt;
    return std::make_tuple(ReplyReader::models<ExchangeResultModel>(*records, [](const Value& element) { return ExchangeResultModel::modelWithDictionary(element); }));
}
