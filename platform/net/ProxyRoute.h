#pragma once

#include <string>

namespace platform {

// How a transfer to a URL reaches its server. A host of this machine (127.0.0.0/8, ::1,
// localhost and the names under it) is always reached straight, whatever proxy the
// environment names, as browsers do: a request to a local server never hands its form
// (a password among it) to a proxy. Any other host goes the way libcurl reads the
// environment (http_proxy, https_proxy, all_proxy, no_proxy).
//
// The host is read by libcurl's own URL parser, as the transfer will read it, so that
// every spelling of an address it accepts (127.1, 0x7f.1, [0:0::1]) is judged as the
// address it connects to.
class ProxyRoute {
public:
    static ProxyRoute forURL(const std::string& url);

    // The URL's host is this machine: the transfer never uses a proxy.
    bool loopback() const { return m_loopback; }
    // The proxy the environment names for the URL's scheme ("" for none, and always for
    // a loopback host), its user and password taken out; and the variable that named it.
    const std::string& proxy() const { return m_proxy; }
    const std::string& variable() const { return m_variable; }
    // libcurl's no-proxy list for a transfer to another host: the environment's
    // no_proxy with this machine's names and networks in front, so that a redirect to
    // this machine goes straight too.
    std::string noProxyList() const;
    // For a log: "via proxy http://host:3128 (http_proxy)", with the environment's
    // no_proxy when one is set (libcurl decides whether it covers the host); empty when
    // the transfer goes straight.
    std::string description() const;

    // The URL without the user and password it may carry, for logs; the text as given
    // when libcurl cannot read it as a URL.
    static std::string withoutCredentials(const std::string& url);
    // libcurl's words for a failure without the proxy's user and password: some of its
    // failures quote the proxy value whole ("Unsupported proxy scheme for '...'"). The
    // values the environment gives and any user and password in a quoted URL go.
    static std::string withoutProxyCredentials(const std::string& cause);

private:
    bool m_loopback { false };
    std::string m_proxy;
    std::string m_variable;
    std::string m_noProxy;
};

}
