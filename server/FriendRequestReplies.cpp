#include "server/FriendRequest.h"

#include "platform/foundation/Text.h"

#include <cstdint>
#include <string>
#include <vector>

using platform::OptionalValue;
using platform::Value;

std::int64_t FriendRequest::additionRatio(const std::string& part)
{
    // Single precision on purpose: the server's rates are written for it, and 0.57 must give
    // 57 where double precision would give 56.
    float rate = platform::Values::floatValue(Value(part));
    float percent = rate * 100.0f;
    return platform::Values::saturatingInt64(static_cast<double>(percent));
}

DecodedReply<std::shared_ptr<FriendMainModel>> FriendRequest::decodeFriendReply(const OptionalValue& reply)
{
    const Value* object = ReplyReader::object(reply);
    if (!object)
        return std::nullopt;

    // The rates come as "level1;level2;level3"; a level without its part gets 0. A rate sent
    // as a bare number is read as its text.
    std::vector<std::string> parts;
    OptionalValue rates = ReplyReader::value(object, "friendShareRate");
    if (rates && !rates->is_null())
        parts = platform::Text::componentsSeparatedByString(platform::Values::description(*rates), ";");

    static const char* const grades[] = { "一", "二", "三" };
    std::shared_ptr<FriendDescribModel> levels[3];
    for (int n = 0; n < 3; ++n) {
        auto level = std::make_shared<FriendDescribModel>();
        std::string suffix = std::to_string(n + 1);
        level->setGradeFriend(Value(grades[n]));
        level->setNumberPeople(platform::Values::intValue(ReplyReader::value(object, "share_friend_" + suffix)));
        level->setAdditionRatio(static_cast<std::size_t>(n) < parts.size() ? additionRatio(parts[n]) : 0);
        level->setTotaladdition(platform::Values::doubleValue(ReplyReader::value(object, "share_lijin_" + suffix)));
        levels[n] = std::move(level);
    }

    auto summary = std::make_shared<FriendMainModel>();
    summary->setFirstModel(levels[0]);
    summary->setSecondModel(levels[1]);
    summary->setThirdModel(levels[2]);
    summary->setInvitecode(ReplyReader::value(object, "inviteKey"));
    summary->setAllNumberPeople(levels[0]->numberPeople() + levels[1]->numberPeople() + levels[2]->numberPeople());
    summary->setAllTotaladdition(levels[0]->totaladdition() + levels[1]->totaladdition() + levels[2]->totaladdition());
    return std::make_tuple(std::move(summary));
}
