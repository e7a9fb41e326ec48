/*
 * Gives the shared helpers of request delivery: the account fields read from local storage, reply
 * logging and the error overlay.
 */
#include "server/RequestDelivery.h"

#include "platform/foundation/Log.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"

using platform::OptionalValue;
using platform::Value;

const char* const RequestDelivery::networkErrorText = "当前网络不给力呦!";

Value RequestDelivery::accountFields()
{
    Value fields = Value::object();
    fields["account"] = storedAccount();
    return fields;
}

std::string RequestDelivery::storedAccount()
{
    // A missing stored value, or one that gives no string, becomes "", and the "account" field
    // then holds an empty string.
    return platform::Values::stringValue(MyTool::getObjectForKey("phoneNumber")).value_or("");
}

void RequestDelivery::logReply(const OptionalValue& reply)
{
    platform::Log::write(platform::Values::description(reply));
}

void RequestDelivery::showNetworkError(const std::string& text)
{
    // Touches go through: the screen below stays usable while the text is up.
    Flashpane::showErrorInteraction(text, true);
}
