/*
 * Sends the configuration action with the account fields and hands the decoded wall reply straight
 * to delivery, with no logging or overlay of its own.
 */
#include "server/MakeMoneyRequest.h"

#include "server/BaseRequest.h"
#include "server/RequestDelivery.h"

using platform::OptionalValue;

void MakeMoneyRequest::MakeMoneyRequestResultWithString(const std::string& action, TilesBlock block)
{
    BaseRequest::requestWithString(action, RequestDelivery::accountFields(), [block = std::move(block)](OptionalValue reply) {
        RequestDelivery::deliver(decodeWallReply(reply), NilReply::Nils, block);
    });
}
