/*
 * Changes variables through setenv and unsetenv, and remembers each one's value before its first
 * change so that the destructor can put it back.
 */
#include "tests/support/EnvironmentChange.h"

#include <cstdlib>

namespace testing_support {

void EnvironmentChange::set(const char* name, std::optional<std::string> value)
{
    // Only the first change of a name is recorded; a later one would record this object's own
    // value and restore that instead.
    if (!m_before.count(name)) {
        const char* was = std::getenv(name);
        m_before[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

EnvironmentChange::~EnvironmentChange()
{
    for (const auto& [name, value] : m_before) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

}
