#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class HttpError {
    None,
    InvalidURL,
    Connection,             // no connection, or it broke off
    TimedOut,
    Status,                 // a status outside 200 to 299
    UnacceptableContentType,
    UndecodableText,        // an unknown charset, or bytes not valid in the declared one
    InvalidJSON,            // not JSON, or a top level that is neither object nor array
    TooLarge,
};

const char* describe(HttpError);

struct HttpResult {
    HttpError error { HttpError::None };
    long status { 0 };
    std::string contentType; // the media type, lower case
    // The decoded reply; nothing on failure and for an empty body (or a single space).
    OptionalValue value;
    std::string detail;      // what went wrong, in the transport's or the judge's words
    std::string proxy;       // the proxy named for it (ProxyRoute::description)

    bool ok() const { return error == HttpError::None; }
    // A failure's cause in one line, for the console: the kind, its detail and the
    // proxy. It never holds the form sent nor the text of the reply.
    std::string failureText() const;
};

// A form-posting JSON client. Each post runs off the main thread; its completion is
// called exactly once, on the main loop, and the post counts as outside work of the main
// loop until then.
//
// Every post carries the headers the platform's URL loading would: Content-Type
// "application/x-www-form-urlencoded", Accept-Language from the device's preferred
// languages, and a User-Agent made from the bundle and device information.
class HttpClient {
public:
    struct Options {
        Duration timeout { seconds(60) };
        std::vector<std::string> acceptableContentTypes { "application/json", "text/json", "text/javascript" };
        // Larger replies fail rather than fill memory.
        std::size_t maxReplyBytes { 16u << 20 };
    };
    using Completion = std::function<void(HttpResult)>;

    HttpClient() = default;
    explicit HttpClient(Options options) : m_options(std::move(options)) {}
    const Options& options() const { return m_options; }
    Options& options() { return m_options; }

    // Posts the fields of a JSON object (anything else posts an empty form).
    void postForm(const std::string& url, const Value& fields, Completion completion) const;

    // The form body: pairs "key=value" sorted by key in plain byte order, joined by "&",
    // keys and values percent-encoded except for RFC 3986's unreserved characters;
    // a value that is not a text is written as its "%@" description.
    static std::string formBody(const Value& fields);
    static std::string acceptLanguageHeader();
    static std::string userAgentHeader();

    // Caps the time-out of every post from now on, so that a test of a time-out does
    // not have to wait the full time. Nothing lifts the cap.
    static void limitTimeoutForTesting(std::optional<Duration> limit);

private:
    Options m_options;
};

}
