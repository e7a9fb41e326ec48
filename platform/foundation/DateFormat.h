#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace platform {

using Date = std::chrono::system_clock::time_point;

// Date patterns in the device's local time zone. Understood fields: yyyy, yy, MM, dd,
// HH, mm, ss; any other character stands for itself.
class DateFormat {
public:
    static std::string format(Date, const std::string& pattern);
    // Nothing when the text does not fit the pattern or names no real date.
    static std::optional<Date> parse(const std::string& text, const std::string& pattern);
    // The loop clock's wall time (manual under tests).
    static Date now();
};

}
