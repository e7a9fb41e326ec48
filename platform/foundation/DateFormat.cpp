/*
 * Formats and parses dates in local time by walking a pattern left to right, matching yyyy before
 * yy and the two-letter fields MM, dd, HH, mm and ss, and copying or expecting every other
 * character as a literal. format fills each field from the broken-down local time. parse fills a
 * std::tm field by field, then lets mktime turn it into a time and rejects any date that mktime
 * had to roll over.
 */
#include "platform/foundation/DateFormat.h"

#include "platform/foundation/RunLoop.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace platform {

Date DateFormat::now() { return RunLoop::main().wallNow(); }

std::string DateFormat::format(Date date, const std::string& pattern)
{
    std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm tm {};
    // localtime_r writes into the local tm rather than into shared static storage.
    localtime_r(&t, &tm);
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < pattern.size();) {
        // True when the token starts at position i; compare stops at the end of the pattern, so a
        // token cut short by the end does not match.
        auto run = [&](const char* token) { return pattern.compare(i, std::char_traits<char>::length(token), token) == 0; };
        // Checked before yy, so that yyyy gives the full year rather than two yy fields; in March
        // 2024, "yy-MM" gives "24-03".
        if (run("yyyy")) {
            std::snprintf(buffer, sizeof buffer, "%04d", tm.tm_year + 1900);
            out += buffer;
            i += 4;
        } else if (run("yy")) {
            std::snprintf(buffer, sizeof buffer, "%02d", (tm.tm_year + 1900) % 100);
            out += buffer;
            i += 2;
        } else if (run("MM") || run("dd") || run("HH") || run("mm") || run("ss")) {
            char c = pattern[i];
            // The token's first letter picks the field; tm_mon counts from 0, so 1 is added.
            int value = c == 'M' ? tm.tm_mon + 1 : c == 'd' ? tm.tm_mday : c == 'H' ? tm.tm_hour : c == 'm' ? tm.tm_min : tm.tm_sec;
            std::snprintf(buffer, sizeof buffer, "%02d", value);
            out += buffer;
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::optional<Date> DateFormat::parse(const std::string& text, const std::string& pattern)
{
    std::tm tm {};
    // Defaults for fields the pattern lacks: day 1 of 1970, and January at midnight from the
    // zero-initialised tm.
    tm.tm_mday = 1;
    tm.tm_year = 70;
    std::size_t t = 0;
    // Reads digits greedily from t, at most maxDigits, and fails with fewer than minDigits; "MMdd"
    // on "0305" works, but on "35" it reads 35 as the month and fails.
    auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& out) {
        std::size_t start = t;
        int value = 0;
        while (t < text.size() && t - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[t])))
            value = value * 10 + (text[t++] - '0');
        if (t - start < minDigits)
            return false;
        out = value;
        return true;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        auto run = [&](const char* token) { return pattern.compare(i, std::char_traits<char>::length(token), token) == 0; };
        int value = 0;
        if (run("yyyy")) {
            if (!number(1, 4, value))
                return std::nullopt;
            tm.tm_year = value - 1900;
            i += 4;
        } else if (run("yy")) {
            if (!number(2, 2, value))
                return std::nullopt;
            // Two-digit years land in 2000 to 2099: "24" gives tm_year 124, that is 2024.
            tm.tm_year = value + 100;
            i += 2;
        } else if (run("MM") || run("dd") || run("HH") || run("mm") || run("ss")) {
            char c = pattern[i];
            if (!number(1, 2, value))
                return std::nullopt;
            if (c == 'M') {
                if (value < 1 || value > 12)
                    return std::nullopt;
                tm.tm_mon = value - 1;
            } else if (c == 'd') {
                if (value < 1 || value > 31)
                    return std::nullopt;
                tm.tm_mday = value;
            } else if (c == 'H') {
                if (value > 23)
                    return std::nullopt;
                tm.tm_hour = value;
            } else if (c == 'm') {
                if (value > 59)
                    return std::nullopt;
                tm.tm_min = value;
            } else {
                if (value > 59)
                    return std::nullopt;
                tm.tm_sec = value;
            }
            i += 2;
        } else {
            // Any other pattern character must appear in the text as it is.
            if (t >= text.size() || text[t] != pattern[i])
                return std::nullopt;
            ++t;
            ++i;
        }
    }
    // Text left over after the pattern also fails.
    if (t != text.size())
        return std::nullopt;
    std::tm check = tm;
    // -1 lets mktime settle daylight saving itself. mktime normalises check in place, so comparing
    // its day and month with tm catches rolled-over dates such as 31 April becoming 1 May.
    check.tm_isdst = -1;
    std::time_t result = std::mktime(&check);
    if (result == -1 || check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon)
        return std::nullopt; // 31 February and the like
    return std::chrono::system_clock::from_time_t(result);
}

}
