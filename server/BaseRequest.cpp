#include "server/BaseRequest.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ProxyRoute.h"
#include "server/KeychainIDFA.h"
#include "server/StringUUID.h"

using namespace platform;

void BaseRequest::requestWithString(const std::string& action, const OptionalValue& dictionry, CompleteBlock completeBlock)
{
    // Without any identifier the request still goes out, with an empty one.
    std::string uuid = KeychainIDFA::IDFA().value_or("");
    std::string time = StringUUID::time();
    std::string version = StringUUID::version();
    std::string digest = StringUUID::stringToMD5(uuid + version + time);

    Value fields = dictionry && dictionry->is_object() ? *dictionry : Value::object();
    fields["uuid"] = uuid;
    fields["v"] = version;
    fields["t"] = time;
    fields["c"] = "apple";
    fields["h"] = digest;

    std::string url = AppEnvironment::shared().serverBaseURL() + action + ".kvel";

    HttpClient::Options options;
    options.timeout = seconds(15);
    options.acceptableContentTypes.push_back("text/html");
    HttpClient(options).postForm(url, fields, [url, completeBlock = std::move(completeBlock)](HttpResult result) {
        // The address and the cause, never the form: it holds the phone number and
        // the password.
        if (!result.ok())
            Log::write("fail request " + ProxyRoute::withoutCredentials(url) + ": " + result.failureText());
        if (completeBlock)
            completeBlock(std::move(result.value));
    });
}
