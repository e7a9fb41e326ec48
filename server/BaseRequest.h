#pragma once

#include "platform/foundation/Values.h"

#include <functional>
#include <string>

// Sends one server action: adds the frame every request carries (device identifier,
// version, time stamp, platform and digest), posts the form to the server and hands the
// decoded reply, or nothing when the request failed, to the completion on the main
// thread. Requests are independent and may overlap; there is no cancel and no retry.
class BaseRequest {
public:
    using CompleteBlock = std::function<void(platform::OptionalValue reply)>;

    // `dictionry`: the action's own fields (texts or numbers), or nothing for none.
    static void requestWithString(const std::string& action, const platform::OptionalValue& dictionry, CompleteBlock completeBlock);
};
