/*
 * Sets or clears the eight proxy variable names, in lower and upper case, through one
 * EnvironmentChange. The constructor starts by clearing all of them.
 */
#include "tests/support/ProxyEnvironment.h"

namespace testing_support {

namespace {

const char* const proxyVariables[] = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" };

}

ProxyEnvironment::ProxyEnvironment() { clear(); }

void ProxyEnvironment::set(const std::string& name, const std::string& value) { m_change.set(name.c_str(), value); }

void ProxyEnvironment::clear()
{
    for (const char* name : proxyVariables)
        m_change.set(name, std::nullopt);
}

}
