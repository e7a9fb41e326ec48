/*
 * Formats the current local time through strftime into a 32-byte buffer, giving the date-and-time
 * and date-only strings that TimeText returns.
 */
#include "tools/standin-server/standin/TimeText.h"

#include <ctime>

namespace standin {

namespace {

std::string format(const char* pattern)
{
    std::time_t seconds = std::time(nullptr);
    std::tm local {};
    localtime_r(&seconds, &local);
    char buffer[32];
    // The length is zero when the text would not fit, and the returned string is then empty.
    size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, length);
}

}

std::string TimeText::now()
{
    return format("%Y-%m-%d %H:%M:%S");
}

std::string TimeText::today()
{
    return format("%Y-%m-%d");
}

}
