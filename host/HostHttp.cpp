/*
 * Blocking HTTP helpers for the host. get and postForm both go through call, which checks the URL
 * with split and builds an HttpTransfer. It hands the transfer to the app's shared HttpTransport
 * and waits on a promise until the transfer comes back. Only plain http URLs are taken, and a
 * transfer that did not complete gives nothing.
 */
#include "host/HostHttp.h"

#include "platform/foundation/Text.h"
#include "platform/net/HttpTransport.h"

#include <future>
#include <memory>

namespace host {

bool HostHttp::split(const std::string& url, std::string& origin, std::string& path)
{
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0)
        return false;
    auto slash = url.find('/', scheme.size());
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme.size();
}

std::string HostHttp::formValue(const std::string& text)
{
    return platform::Text::percentEncode(text);
}

namespace {

std::optional<HostHttp::Reply> call(const std::string& url, const std::string* formBody, std::chrono::seconds timeout)
{
    std::string origin, path;
    if (!HostHttp::split(url, origin, path))
        return std::nullopt;
    auto transfer = std::make_unique<platform::HttpTransfer>();
    transfer->url = url;
    transfer->timeout = timeout;
    if (formBody) {
        transfer->body = *formBody;
        transfer->headers.push_back("Content-Type: application/x-www-form-urlencoded");
    } else {
        transfer->get = true;
    }
    // On the app's own transport, so that closing it at the end of a run ends these
    // calls too.
    auto finished = std::make_shared<std::promise<std::unique_ptr<platform::HttpTransfer>>>();
    auto arrived = finished->get_future();
    platform::HttpTransport::shared().start(std::move(transfer), [finished](std::unique_ptr<platform::HttpTransfer> done) {
        finished->set_value(std::move(done));
    });
    // Blocks the calling thread until the transport's handler has set the promise.
    auto done = arrived.get();
    // Only the outcome is checked here, so a completed transfer with any HTTP status, an error
    // status included, still comes back as a Reply.
    if (done->outcome != platform::HttpTransfer::Outcome::Completed)
        return std::nullopt;
    return HostHttp::Reply { static_cast<int>(done->status), std::move(done->reply) };
}

}

std::optional<HostHttp::Reply> HostHttp::get(const std::string& url, std::chrono::seconds timeout)
{
    return call(url, nullptr, timeout);
}

std::optional<HostHttp::Reply> HostHttp::postForm(const std::string& url, const std::string& body, std::chrono::seconds timeout)
{
    return call(url, &body, timeout);
}

}
