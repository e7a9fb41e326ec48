#pragma once

#include <string_view>
#include <vector>

namespace standin {

// A stored password: PBKDF2-HMAC-SHA256 over the password with a random salt.
// The password itself is never kept.
struct PasswordHash {
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
    int iterations { 0 };
};

class PasswordHasher {
public:
    static PasswordHash hash(std::string_view password, int iterations);
    static bool matches(std::string_view password, const PasswordHash& stored);
};

}
