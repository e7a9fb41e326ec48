#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class Crypto {
public:
    static std::array<std::uint8_t, 16> md5(const std::string& bytes);
    // Upper-case hexadecimal of the digest ("%02X" per byte).
    static std::string md5HexUpper(const std::string& bytes);
    // A version-4 UUID from the system's random source, upper case, 8-4-4-4-12.
    static std::string randomUUID();
    static std::string randomBytes(std::size_t count);
};

}
