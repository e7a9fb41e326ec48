#pragma once

#include <functional>
#include <string>

namespace platform {

// Free-form debug output to the console. Tests may capture the lines.
class Log {
public:
    static void write(const std::string& line);
    // Replaces the console sink (nullptr restores it).
    static void setSink(std::function<void(const std::string&)> sink);
};

}
