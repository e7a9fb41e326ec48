/*
 * Hashes passwords with OpenSSL's PBKDF2-HMAC-SHA256. hash draws a fresh 16-byte random salt and
 * keeps it with the iteration count and the 32-byte derived key. matches derives again with the
 * stored salt and count and compares the two keys in constant time. An OpenSSL failure throws
 * runtime_error rather than returning a weak or empty result.
 */
#include "tools/standin-server/standin/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace standin {

namespace {

constexpr size_t saltSize = 16;
constexpr size_t hashSize = 32;

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> out(hashSize);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
            iterations, EVP_sha256(), static_cast<int>(out.size()), out.data())
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

}

PasswordHash PasswordHasher::hash(std::string_view password, int iterations)
{
    PasswordHash result;
    result.iterations = iterations;
    result.salt.resize(saltSize);
    if (RAND_bytes(result.salt.data(), static_cast<int>(result.salt.size())) != 1)
        throw std::runtime_error("no random bytes for a salt");
    result.hash = derive(password, result.salt, iterations);
    return result;
}

bool PasswordHasher::matches(std::string_view password, const PasswordHash& stored)
{
    // A stored record with no iterations, no salt or a key of another length never matches, and
    // nothing is derived for it.
    if (stored.iterations <= 0 || stored.salt.empty() || stored.hash.size() != hashSize)
        return false;
    auto candidate = derive(password, stored.salt, stored.iterations);
    // CRYPTO_memcmp takes the same time whichever byte differs first, unlike memcmp.
    return CRYPTO_memcmp(candidate.data(), stored.hash.data(), hashSize) == 0;
}

}
