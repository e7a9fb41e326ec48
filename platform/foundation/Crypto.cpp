#include "platform/foundation/Crypto.h"

#include <cstdio>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

std::array<std::uint8_t, 16> Crypto::md5(const std::string& bytes)
{
    std::array<std::uint8_t, 16> digest {};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::string Crypto::md5HexUpper(const std::string& bytes)
{
    auto digest = md5(bytes);
    std::string out;
    char buffer[3];
    for (auto b : digest) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

std::string Crypto::randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        return {};
    return out;
}

std::string Crypto::randomUUID()
{
    std::string raw = randomBytes(16);
    if (raw.size() != 16)
        return {};
    auto* b = reinterpret_cast<unsigned char*>(raw.data());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char buffer[37];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
        b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return buffer;
}

}
