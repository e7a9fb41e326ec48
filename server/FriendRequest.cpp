/*
 * Sends the referral action with the account fields and decodes the logged reply into the friends
 * summary. A reply that does not decode shows this page's own network message and calls back with
 * nothing.
 */
#include "server/FriendRequest.h"

#include "server/BaseRequest.h"
#include "server/RequestDelivery.h"

using platform::OptionalValue;

void FriendRequest::friendRequestResultWithString(const std::string& action, SummaryBlock block)
{
    BaseRequest::requestWithString(action, RequestDelivery::accountFields(), [block = std::move(block)](OptionalValue reply) {
        RequestDelivery::logReply(reply);
        auto decoded = decodeFriendReply(reply);
        if (!decoded) {
            // The friends page words its failure differently from the other screens.
            RequestDelivery::showNetworkError("网络状况不佳");
            // An empty block is skipped.
            if (block)
                block(nullptr);
            return;
        }
        RequestDelivery::deliver(std::move(decoded), NilReply::Nils, block);
    });
}
