#include "tests/support/ProxyEnvironment.h"

#include <cstdlib>

namespace testing_support {

namespace {

const char* const proxyVariables[] = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" };

}

ProxyEnvironment::ProxyEnvironment()
{
    for (const char* name : proxyVariables) {
        const char* value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    clear();
}

ProxyEnvironment::~ProxyEnvironment()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ProxyEnvironment::set(const std::string& name, const std::string& value)
{
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ProxyEnvironment::clear()
{
    for (const char* name : proxyVariables)
        ::unsetenv(name);
}

}
