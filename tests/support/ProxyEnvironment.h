#pragma once

#include "tests/support/EnvironmentChange.h"

#include <string>

namespace testing_support {

// The proxy variables of this process's environment, for one test: made, it clears them
// all (whatever the machine's own say); gone, it puts back what the process had. libcurl
// reads them as each transfer connects, so a test sets them before its requests start
// and keeps this until they have ended.
class ProxyEnvironment {
public:
    ProxyEnvironment();
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

    void set(const std::string& name, const std::string& value);
    // Clears every proxy variable again.
    void clear();

private:
    EnvironmentChange m_change;
};

}
