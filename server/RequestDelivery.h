#pragma once

#include "platform/foundation/Values.h"
#include "server/ReplyReader.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>

// What an operation does when its request failed: each operation has one of these, fixed
// by what its screens expect.
enum class NilReply {
    // The overlay shows the network error text, then the completion gets nothing for every value.
    OverlayAndNils,
    // The completion gets nothing for every value (NO for a flag); nothing is shown.
    Nils,
    // Nothing is shown and the completion is not called.
    Silent,
};

// The part every request operation shares once its reply is decoded.
class RequestDelivery {
public:
    static const char* const networkErrorText;

    // The fields of an action that sends only the logged-in account.
    static platform::Value accountFields();
    // The phone number stored at login; empty when none is stored (no screen sends a
    // request that needs it before login).
    static std::string storedAccount();
    static void logReply(const platform::OptionalValue& reply);
    static void showNetworkError(const std::string& text = networkErrorText);

    template<typename... V>
    static void deliver(DecodedReply<V...> decoded, NilReply outcome, const std::function<void(V...)>& completeBlock)
    {
        if (!decoded) {
            if (outcome == NilReply::Silent)
                return;
            if (outcome == NilReply::OverlayAndNils)
                showNetworkError();
            if (completeBlock)
                std::apply(completeBlock, std::tuple<V...> {});
            return;
        }
        if (completeBlock)
            std::apply(completeBlock, std::move(*decoded));
    }
};
