// The request operations hand their replies to these decoders; a reply is whatever the
// server (or anything posing as it) sends, so each must take any JSON without failing.

#include "fuzz/reply_decoding.h"

#include "platform/foundation/Text.h"
#include "server/FirstHttpRequest.h"
#include "server/FriendRequest.h"
#include "server/MakeMoneyRequest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using platform::OptionalValue;
using platform::Value;

namespace {

// Reports which decoder broke which expectation on stderr and aborts, so the fuzzer keeps the
// input as a crash; it never returns, so code after a call may rely on the checked condition.
[[noreturn]] void finding(const char* decoder, const char* what)
{
    std::fprintf(stderr, "reply_decoding: %s: %s\n", decoder, what);
    std::abort();
}

// Builds the model's dictionary form so that every field the decoder filled is read once; the
// branch is chosen at compile time, and a type with neither form is left untouched.
template<typename T>
void touch(const std::shared_ptr<T>& model)
{
    if constexpr (requires { model->dictionaryRepresentation(); })
        (void)model->dictionaryRepresentation();
    else if constexpr (requires { T::fields(); })
        (void)T::fields().dictionary(*model);
}

// An absent list is skipped; otherwise each element goes through the single-model overload.
template<typename T>
void touch(const std::optional<std::vector<std::shared_ptr<T>>>& list)
{
    if (list)
        for (const auto& model : *list)
            touch(model);
}

// Because finding aborts, the description call is reached only with a level that is present.
void checkLevel(const char* what, const std::shared_ptr<FriendDescribModel>& level)
{
    if (!level)
        finding("decodeFriendReply", what);
    (void)level->description();
}

// Runs every decoder on the same reply; a decoder returning nothing is accepted, and only a
// decoded result is checked against what the screens rely on.
void oneReply(const OptionalValue& reply)
{
    using R = FirstHttpRequest;

    (void)R::decodeResultReply(reply);
    (void)R::decodeValueReply(reply, "times");

    if (auto login = R::decodeLoginReply(reply)) {
        if (!std::get<1>(*login))
            finding("decodeLoginReply", "no account summary");
        // The date is limited to six characters, so for example a seven-character date aborts.
        if (const auto& date = std::get<2>(*login); date && platform::Text::length(*date) > 6)
            finding("decodeLoginReply", "a registration date longer than yyMMdd");
    }
    if (auto version = R::decodeCheckVersionReply(reply)) {
        if (!std::get<1>(*version))
            finding("decodeCheckVersionReply", "no version model");
        // A reward that is present but holds JSON null is refused, since it would be stored as is.
        if (std::get<0>(*version) && std::get<0>(*version)->is_null())
            finding("decodeCheckVersionReply", "a null reward to store");
    }
    if (auto share = R::decodeShareContentReply(reply); share && !std::get<0>(*share))
        finding("decodeShareContentReply", "no configuration");
    (void)R::decodeMoneyReply(reply);
    (void)R::decodePersonDetailReply(reply);

    if (auto images = R::decodeImagesReply(reply)) {
        const auto& [appads, huoDongList, isHuoDong] = *images;
        // The flag decides which list is handed on: with the flag set, only the activity list may
        // be present; without it, only a non-empty app list. For example, flag false with an empty
        // app list aborts.
        if (isHuoDong ? (appads || !huoDongList) : (!appads || huoDongList || appads->empty()))
            finding("decodeImagesReply", "the flag does not match the list handed on");
        touch(appads);
        touch(huoDongList);
    }
    if (auto missions = R::decodeMissionListReply(reply)) {
        const auto& [first, second] = *missions;
        if (!first || !second)
            finding("decodeMissionListReply", "a category without its list");
        // Both lists are known present here, since a missing one aborted above.
        for (const auto& mission : *first)
            if (mission->category() != 1)
                finding("decodeMissionListReply", "a task outside category 1 in the first list");
        for (const auto& mission : *second)
            if (mission->category() != 2)
                finding("decodeMissionListReply", "a task outside category 2 in the second list");
    }
    // Each decoder below is only exercised through its models' dictionaries; their contents are
    // not checked.
    if (auto appad = R::decodeAppDetailReply(reply))
        touch(std::get<0>(*appad));
    if (auto messages = R::decodeSystemMessageReply(reply))
        touch(std::get<0>(*messages));
    if (auto records = R::decodeLijinRecordReply(reply))
        touch(std::get<0>(*records));
    if (auto appads = R::decodeRecommendListReply(reply))
        touch(std::get<0>(*appads));
    if (auto appads = R::decodeDownLoadAppReply(reply))
        touch(std::get<0>(*appads));
    if (auto ads = R::decodeWeiXinShareListReply(reply))
        touch(std::get<0>(*ads));
    if (auto ad = R::decodeAdListReply(reply); ad && std::get<0>(*ad))
        touch(std::get<0>(*ad));
    (void)R::decodeRewardResultReply(reply);
    if (auto goods = R::decodeGoodsReply(reply))
        for (const auto& item : std::get<0>(*goods))
            touch(item);
    if (auto item = R::decodeDetailCommodityReply(reply))
        touch(std::get<0>(*item));
    if (auto records = R::decodeExchangeResultReply(reply))
        for (const auto& record : std::get<0>(*records))
            touch(record);

    if (auto walls = MakeMoneyRequest::decodeWallReply(reply)) {
        const auto& tiles = std::get<0>(*walls);
        if (!tiles)
            finding("decodeWallReply", "success without a list");
        for (const auto& tile : *tiles) {
            auto id = tile->modesId();
            // Only walls 1, 2, 5 and 7 are accepted; a tile with id 3 aborts.
            if (id != 1 && id != 2 && id != 5 && id != 7)
                finding("decodeWallReply", "a tile for a wall the app has no client for");
        }
    }

    if (auto referral = FriendRequest::decodeFriendReply(reply)) {
        const auto& summary = std::get<0>(*referral);
        if (!summary)
            finding("decodeFriendReply", "no summary");
        // Each level is checked before the total below dereferences all three.
        checkLevel("no first level", summary->firstModel());
        checkLevel("no second level", summary->secondModel());
        checkLevel("no third level", summary->thirdModel());
        (void)summary->description();
        // With levels of 2, 3 and 4 people, the total must be 9.
        if (summary->allNumberPeople() != summary->firstModel()->numberPeople() + summary->secondModel()->numberPeople() + summary->thirdModel()->numberPeople())
            finding("decodeFriendReply", "the people total is not the sum of the levels");
    }
}

}

// Each reply is decoded twice: as received, and as the nothing a failed request delivers.
// additionRatio is tried only when the reply is a string, since it takes text.
void decodeEveryReply(const Value& reply)
{
    oneReply(reply);
    // A failed request reaches the decoders as nothing at all.
    oneReply(std::nullopt);
    if (reply.is_string())
        (void)FriendRequest::additionRatio(reply.get<std::string>());
    (void)FirstHttpRequest::registrationDate(reply);
}
