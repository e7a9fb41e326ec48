#include "platform/foundation/Keychain.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Values.h"

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_failNextAdd { false };

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
}

void Keychain::failNextAdd() { g_failNextAdd = true; }

std::string Keychain::itemPath(const KeychainQuery& query)
{
    // Item names never become paths directly: the file is named by a digest of them.
    auto digest = Crypto::md5(query.itemClass + '\n' + query.service + '\n' + query.account);
    return AppEnvironment::shared().keychainDirectory() + "/" + hex(std::string(digest.begin(), digest.end())) + ".item";
}

bool Keychain::add(const KeychainQuery& query, const std::string& data)
{
    if (g_failNextAdd.exchange(false))
        return false;
    std::string path = itemPath(query);
    if (std::filesystem::exists(path))
        return false;
    const std::string& dir = AppEnvironment::shared().keychainDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
    Value item { { "class", query.itemClass }, { "service", query.service }, { "account", query.account },
        { "accessible", query.accessibility }, { "data", hex(data) } };
    return AtomicFile::write(path, item.dump(), 0600);
}

std::optional<std::string> Keychain::copyMatching(const KeychainQuery& query)
{
    auto text = AtomicFile::read(itemPath(query));
    if (!text)
        return std::nullopt;
    Value item = BoundedJson::parse(*text);
    if (!item.is_object() || !item.contains("data") || !item["data"].is_string())
        return std::nullopt;
    // A name that is missing reads as empty; one that is not a text spoils the item,
    // as any other damage does.
    auto matches = [&item](const char* key, const std::string& wanted) {
        auto it = item.find(key);
        return it == item.end() ? wanted.empty() : it->is_string() && it->get_ref<const std::string&>() == wanted;
    };
    if (!matches("service", query.service) || !matches("account", query.account))
        return std::nullopt;
    const auto& h = item["data"].get_ref<const std::string&>();
    if (h.size() % 2)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < h.size(); i += 2) {
        auto nibble = [](char c) -> int { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        int hi = nibble(h[i]), lo = nibble(h[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

bool Keychain::deleteMatching(const KeychainQuery& query) { return ::unlink(itemPath(query).c_str()) == 0; }

}
