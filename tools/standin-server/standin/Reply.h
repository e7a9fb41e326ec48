#pragma once

#include <nlohmann/json.hpp>

namespace standin {

// Result codes that the app's protocol shares across actions.
enum ResultCode : int {
    Success = 10000,
    // A list page, app, ad or item that the request names does not exist.
    NotFound = 10001,
    // The stand-in's own refusals, given before any action runs.
    NotSignedIn = 10097,
    UnknownAction = 10098,
    MalformedRequest = 10099,
};

class Reply {
public:
    static nlohmann::json result(int code) { return nlohmann::json { { "result", code } }; }
    static nlohmann::json refusal(int code, const std::string& message)
    {
        return nlohmann::json { { "result", code }, { "msg", message } };
    }
};

}
