#include "host/HostHttp.h"

#include "platform/foundation/Text.h"

#include <httplib.h>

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
    httplib::Client client(origin);
    if (!client.is_valid())
        return std::nullopt;
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    auto result = formBody ? client.Post(path, *formBody, "application/x-www-form-urlencoded") : client.Get(path);
    if (!result)
        return std::nullopt;
    return HostHttp::Reply { result->status, result->body };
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
