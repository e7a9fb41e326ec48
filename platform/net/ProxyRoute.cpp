#include "platform/net/ProxyRoute.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <netinet/in.h>
#include <vector>

namespace platform {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Read as an easy handle reads its URL: a URL without a scheme is guessed, as curl does.
Url parsed(const std::string& text)
{
    Url url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return nullptr;
    return url;
}

std::string part(const Url& url, CURLUPart which)
{
    char* value = nullptr;
    if (curl_url_get(url.get(), which, &value, 0) != CURLUE_OK || !value)
        return {};
    std::string out = value;
    curl_free(value);
    return out;
}

// The variable's value, "" when unset; libcurl's curl_getenv reads one set to "" as unset
// too, so "" is never a proxy or a no-proxy list.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The text without what lies between a scheme's "//" (or its start) and its last "@",
// whether or not libcurl reads it as a URL.
std::string withoutUserInfo(const std::string& text)
{
    auto at = text.rfind('@');
    if (at == std::string::npos)
        return text;
    auto scheme = text.find("://");
    std::size_t from = scheme != std::string::npos && scheme < at ? scheme + 3 : 0;
    return text.substr(0, from) + text.substr(at + 1);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool isLoopbackHost(std::string host)
{
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // A fully qualified name ends in a dot; the resolver reads it as the same host.
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    in_addr v4 {};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    host = Text::lowercase(host);
    const std::string name = "localhost";
    return host == name || (host.size() > name.size() && host.compare(host.size() - name.size() - 1, std::string::npos, "." + name) == 0);
}

}

ProxyRoute ProxyRoute::forURL(const std::string& text)
{
    ProxyRoute route;
    Url url = parsed(text);
    if (!url)
        return route;
    route.m_loopback = isLoopbackHost(part(url, CURLUPART_HOST));
    if (route.m_loopback)
        return route;
    // libcurl's order: <scheme>_proxy, its upper-case form except for http (a CGI
    // program's HTTP_PROXY comes from a request's Proxy header), then all_proxy.
    std::string scheme = Text::lowercase(part(url, CURLUPART_SCHEME));
    std::string own = scheme + "_proxy";
    std::string names[] = { own, scheme == "http" ? std::string() : Text::uppercase(own), "all_proxy", "ALL_PROXY" };
    for (const auto& name : names) {
        std::string value = name.empty() ? std::string() : environment(name.c_str());
        if (value.empty())
            continue;
        route.m_proxy = withoutCredentials(value);
        route.m_variable = name;
        break;
    }
    route.m_noProxy = environment("no_proxy");
    if (route.m_noProxy.empty())
        route.m_noProxy = environment("NO_PROXY");
    return route;
}

std::string ProxyRoute::noProxyList() const
{
    // libcurl reads "*" as every host only when it stands alone.
    const std::string thisMachine = "localhost,127.0.0.0/8,::1";
    if (m_noProxy == "*")
        return m_noProxy;
    return m_noProxy.empty() ? thisMachine : thisMachine + "," + m_noProxy;
}

std::string ProxyRoute::description() const
{
    if (m_proxy.empty())
        return {};
    std::string text = "via proxy " + m_proxy + " (" + m_variable + ")";
    if (!m_noProxy.empty())
        text += ", unless no_proxy \"" + m_noProxy + "\" covers the host";
    return text;
}

std::string ProxyRoute::withoutCredentials(const std::string& text)
{
    Url url = parsed(text);
    if (!url) // Unreadable, it may still hold "user:password@" in front of a host.
        return withoutUserInfo(text);
    if (part(url, CURLUPART_USER).empty() && part(url, CURLUPART_PASSWORD).empty())
        return text;
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    std::string out = part(url, CURLUPART_URL);
    return out.empty() ? text : out;
}

std::string ProxyRoute::withoutProxyCredentials(const std::string& cause)
{
    std::string text = cause;
    // libcurl reads the variables as a transfer connects, a redirect's by its own scheme,
    // so any of them may be the one it quotes; the longest go first, so that none is
    // taken for a part of a longer one.
    std::vector<std::string> values;
    for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" }) {
        std::string value = environment(name);
        if (!value.empty() && withoutCredentials(value) != value)
            values.push_back(value);
    }
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& value : values)
        replaceAll(text, value, withoutCredentials(value));
    // Whatever else is quoted loses the "user:password@" it holds: from the quote or the
    // scheme's "//" before an "@" to the last "@" before the closing quote.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        auto opening = text.find_last_of("'\"", at);
        if (opening == std::string::npos)
            continue;
        auto closing = text.find(text[opening], at);
        if (closing == std::string::npos)
            continue;
        std::string quoted = text.substr(opening + 1, closing - opening - 1);
        std::string shown = withoutUserInfo(quoted);
        text.replace(opening + 1, quoted.size(), shown);
        at = opening + 1 + shown.size();
    }
    return text;
}

}
