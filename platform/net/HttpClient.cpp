/*
 * Posts URL-encoded forms through the shared transport and turns each finished transfer into an
 * HttpResult. postForm builds the body and headers, caps the time-out and begins external work on
 * the main run loop before starting. When the transport hands the transfer back, judge checks it
 * in a fixed order (outcome, status, empty body, content type, charset, JSON), and the result is
 * posted to the main loop, which ends the external work and calls the completion.
 */
#include "platform/net/HttpClient.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Text.h"
#include "platform/net/Charset.h"
#include "platform/net/ContentType.h"
#include "platform/net/HttpTransport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// A tick count of Duration, set only for tests; -1 means no limit.
std::atomic<std::int64_t> g_timeoutLimitMicroseconds { -1 };

// Where a reply stops being JSON, found without keeping any of its text: a parser's
// message quotes the last token it read, which may be anything the server sent.
std::string whereJsonBreaks(std::string_view text)
{
    // Accepts every event and records only the byte offset of the first parse error, so no token
    // text is kept.
    struct FirstError : nlohmann::json_sax<Value> {
        std::size_t position { 0 };
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override
        {
            position = at;
            return false;
        }
    } sax;
    // Depth is checked first, so an over-nested text is reported as such and the SAX pass runs
    // only on text within the limit.
    if (BoundedJson::nestsDeeperThan(text, BoundedJson::maximumDepth))
        return "nested deeper than " + std::to_string(BoundedJson::maximumDepth) + " levels";
    if (Value::sax_parse(text.begin(), text.end(), &sax))
        return {};
    return "syntax error at byte " + std::to_string(sax.position) + " of " + std::to_string(text.size());
}

HttpResult judge(const HttpTransfer& transfer, const std::vector<std::string>& acceptable)
{
    HttpResult result;
    result.status = transfer.status;
    result.proxy = transfer.proxy;
    ContentType type = ContentType::parse(transfer.contentType);
    result.contentType = type.mediaType;
    switch (transfer.outcome) {
    case HttpTransfer::Outcome::Completed:
        break;
    case HttpTransfer::Outcome::TimedOut:
        result.error = HttpError::TimedOut;
        break;
    case HttpTransfer::Outcome::InvalidURL:
        result.error = HttpError::InvalidURL;
        break;
    case HttpTransfer::Outcome::TooLarge:
        result.error = HttpError::TooLarge;
        break;
    // Failed and Cancelled both count as a connection failure.
    case HttpTransfer::Outcome::Failed:
    case HttpTransfer::Outcome::Cancelled:
        result.error = HttpError::Connection;
        break;
    }
    if (!result.ok()) {
        result.detail = transfer.errorText;
        return result;
    }
    // Any status outside 2xx fails even with a body; 404 gives Status with the detail "HTTP 404".
    if (transfer.status < 200 || transfer.status > 299) {
        result.error = HttpError::Status;
        result.detail = "HTTP " + std::to_string(transfer.status);
        return result;
    }
    // A reply without a body has no content to judge by its type.
    if (transfer.reply.empty() || transfer.reply == " ")
        return result;
    // mediaType is already lower case, so only the acceptable names are lowered; an empty list
    // rejects every reply that has a body.
    if (std::none_of(acceptable.begin(), acceptable.end(), [&](const std::string& a) { return Text::lowercase(a) == type.mediaType; })) {
        result.error = HttpError::UnacceptableContentType;
        result.detail = type.mediaType.empty() ? "none" : type.mediaType;
        return result;
    }
    auto text = Charset::toUtf8(transfer.reply, type.charset);
    if (!text) {
        result.error = HttpError::UndecodableText;
        result.detail = "charset " + type.charset;
        return result;
    }
    Value parsed = BoundedJson::parse(*text);
    if (!parsed.is_object() && !parsed.is_array()) {
        result.error = HttpError::InvalidJSON;
        // A failed parse is located by whereJsonBreaks; a valid scalar is named by its type, so
        // "42" gives "a number at the top, not an object or array".
        result.detail = parsed.is_discarded() ? whereJsonBreaks(*text) : std::string("a ") + parsed.type_name() + " at the top, not an object or array";
        return result;
    }
    result.value = std::move(parsed);
    return result;
}

}

const char* describe(HttpError error)
{
    switch (error) {
    case HttpError::None: return "no error";
    case HttpError::InvalidURL: return "invalid URL";
    case HttpError::Connection: return "connection failed";
    case HttpError::TimedOut: return "timed out";
    case HttpError::Status: return "unacceptable status";
    case HttpError::UnacceptableContentType: return "unacceptable content type";
    case HttpError::UndecodableText: return "undecodable text";
    case HttpError::InvalidJSON: return "invalid JSON";
    case HttpError::TooLarge: return "reply too large";
    }
    return "unknown error";
}

std::string HttpResult::failureText() const
{
    // For example "unacceptable status: HTTP 503", then "; " and the proxy when one is set.
    std::string text = describe(error);
    if (!detail.empty())
        text += ": " + detail;
    if (!proxy.empty())
        text += "; " + proxy;
    return text;
}

std::string HttpClient::formBody(const Value& fields)
{
    // Non-text values use their description, so {"b": true, "a": "x y"} gives "a=x%20y&b=1";
    // anything but an object gives an empty body.
    std::string body;
    if (!fields.is_object())
        return body;
    // The object's keys are already in byte order.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!body.empty())
            body += '&';
        body += Text::percentEncode(it.key());
        body += '=';
        body += Text::percentEncode(it.value().is_string() ? it.value().get_ref<const std::string&>() : Values::description(it.value()));
    }
    return body;
}

std::string HttpClient::acceptLanguageHeader()
{
    const auto& languages = AppEnvironment::shared().device().preferredLanguages;
    static const char* weights[] = { "1", "0.9", "0.8", "0.7", "0.6", "0.5" };
    std::string header;
    // At most six languages, weighted 1 down to 0.5 in list order: ["en-GB", "fr"] gives
    // "en-GB;q=1, fr;q=0.9"; no languages give an empty header.
    for (std::size_t i = 0; i < languages.size() && i < std::size(weights); ++i) {
        if (i)
            header += ", ";
        header += languages[i] + ";q=" + weights[i];
    }
    return header;
}

std::string HttpClient::userAgentHeader()
{
    const auto& env = AppEnvironment::shared();
    const auto& bundle = env.bundle();
    const auto& device = env.device();
    // The bundle identifier stands in for an empty executable name, and the build version for an
    // empty short version.
    const std::string& name = bundle.executableName.empty() ? bundle.identifier : bundle.executableName;
    const std::string& version = bundle.shortVersion.empty() ? bundle.buildVersion : bundle.shortVersion;
    char scale[32];
    // Two decimals, so a scale of 2 prints as "2.00".
    std::snprintf(scale, sizeof scale, "%0.2f", device.scale);
    std::string agent = name + "/" + version + " (" + device.model + "; iOS " + device.systemVersion + "; Scale/" + scale + ")";
    // Non-ASCII characters are reduced to base letters or dropped, so the header stays ASCII.
    return Text::isAscii(agent) ? agent : Text::toAscii(agent);
}

void HttpClient::limitTimeoutForTesting(std::optional<Duration> limit)
{
    // An empty limit stores -1, which lifts the cap.
    g_timeoutLimitMicroseconds = limit ? limit->count() : -1;
}

void HttpClient::postForm(const std::string& url, const Value& fields, Completion completion) const
{
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->url = url;
    transfer->body = formBody(fields);
    transfer->headers.push_back("Content-Type: application/x-www-form-urlencoded");
    // An empty Accept-Language is left out rather than sent blank.
    if (auto languages = acceptLanguageHeader(); !languages.empty())
        transfer->headers.push_back("Accept-Language: " + languages);
    transfer->headers.push_back("User-Agent: " + userAgentHeader());
    Duration timeout = m_options.timeout;
    // The test limit can only shorten the configured time-out, never lengthen it.
    if (auto limit = g_timeoutLimitMicroseconds.load(); limit >= 0)
        timeout = std::min(timeout, Duration(limit));
    // curl reads 0 as "no time-out"; the shortest real one is a millisecond.
    transfer->timeout = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(timeout), std::chrono::milliseconds(1));
    transfer->maxReplyBytes = m_options.maxReplyBytes;

    // Paired with postAndEndExternalWork in the transport's callback below.
    RunLoop::main().beginExternalWork();
    // The acceptable types and the completion are copied or moved into the callback, which holds
    // no pointer to this client.
    HttpTransport::shared().start(std::move(transfer),
        [acceptable = m_options.acceptableContentTypes, completion = std::move(completion)](std::unique_ptr<HttpTransfer> done) mutable {
            // Judging runs where the transport calls back; only the completion is moved to the
            // main run loop, and an empty one is skipped.
            HttpResult result = judge(*done, acceptable);
            RunLoop::main().postAndEndExternalWork([completion = std::move(completion), result = std::move(result)]() mutable {
                if (completion)
                    completion(std::move(result));
            });
        });
}

}
