#pragma once

#include <map>
#include <optional>
#include <string>

namespace testing_support {

// Sets or unsets this process's environment variables while it lives; gone, it puts back
// what each one was before its first change.
class EnvironmentChange {
public:
    EnvironmentChange() = default;
    ~EnvironmentChange();
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

    // Unset when `value` is empty.
    void set(const char* name, std::optional<std::string> value);

private:
    std::map<std::string, std::optional<std::string>> m_before;
};

}
