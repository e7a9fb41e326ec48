#include "platform/foundation/Crypto.h"

#include <cstdio>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

namespace {

// Every request signs its frame. OpenSSL 3 looks EVP_md5() up in its provider store
// (locks included) on each use; the fetched algorithm is fetched once and kept for the
// life of the process instead. EVP_md5() stays the fallback should the fetch fail.
const EVP_MD* md5Algorithm()
{
    static const EVP_MD* algorithm = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    return algorithm;
}

}

std::array<std::uint8_t, 16> Crypto::md5(const std::string& bytes)
{
    std::array<std::uint8_t, 16> digest {};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, md5Algorithm(), nullptr);
    return digest;
}

std::string Crypto::md5HexUpper(const std::string& bytes)
{
    static const char* hex = "0123456789ABCDEF";
    auto digest = md5(bytes);
    std::string out(digest.size() * 2, '\0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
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
