#pragma once

#include "platform/foundation/Values.h"
#include "server/FriendMainModel.h"
#include "server/ReplyReader.h"

#include <functional>
#include <memory>
#include <string>

// The referral summary of the friends page: the three levels of invited friends with their
// share rates and the commission each brought in.
class FriendRequest {
public:
    // Nothing when the request failed; the overlay then already says so.
    using SummaryBlock = std::function<void(std::shared_ptr<FriendMainModel> summary)>;

    // `action` is the referral action ("getMyShareDetail").
    static void friendRequestResultWithString(const std::string& action, SummaryBlock block);

    static DecodedReply<std::shared_ptr<FriendMainModel>> decodeFriendReply(const platform::OptionalValue& reply);
    // The share rate of one level in whole percent, from its part of "friendShareRate"
    // ("0.57" gives 57).
    static std::int64_t additionRatio(const std::string& part);
};
