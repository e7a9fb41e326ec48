#pragma once

#include <string>

// Small text helpers of the request frame: the version, the time stamp and digests.
class StringUUID {
public:
    // The bundle's short version string.
    static std::string version();
    // Now as "yyyyMMddHHmmss" in the device's time zone.
    static std::string time();
    // MD5 of the text's UTF-8 bytes up to the first NUL, as 32 upper-case hex digits.
    static std::string stringToMD5(const std::string& text);
    // A new random UUID, upper case.
    static std::string uuid();
    // Today as "yyMMdd".
    static std::string yearMonthDate();
    // A new random UUID followed by the version; no digest is taken.
    static std::string md5Str();
    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string md5HexDigest(const std::string& text);
};
