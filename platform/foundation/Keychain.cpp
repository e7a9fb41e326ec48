#include "platform/foundation/Keychain.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_failNextWrite { false };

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

// Writers of the folder share its lock; removing the leftovers of writes cut short
// needs it alone, for a temporary file of a write under way is no leftover. The lock
// goes with this object, or with the process.
class FolderLock {
public:
    enum class Kind { Writing, Cleaning };

    explicit FolderLock(Kind kind)
    {
        const std::string& dir = AppEnvironment::shared().keychainDirectory();
        std::string path = dir + "/.lock";
        // A link in its place is never followed, lest the open make or take its target.
        const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
        m_fd = ::open(path.c_str(), flags, 0600);
        if (m_fd < 0 && errno == ENOENT && AtomicFile::makeFolders(dir) == 0)
            m_fd = ::open(path.c_str(), flags, 0600);
        // Without the lock a write still goes ahead: its own failure, if any, is told.
        if (m_fd < 0)
            return;
        int operation = kind == Kind::Writing ? LOCK_SH : LOCK_EX | LOCK_NB;
        int result;
        while ((result = ::flock(m_fd, operation)) != 0 && errno == EINTR) { }
        m_held = result == 0;
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd { -1 };
    bool m_held { false };
};

std::string itemFile(const KeychainQuery& query, const std::string& data)
{
    Value item { { "class", query.itemClass }, { "service", query.service }, { "account", query.account },
        { "accessible", query.accessibility }, { "data", hex(data) } };
    return item.dump();
}

}

void Keychain::failNextWrite() { g_failNextWrite = true; }

std::string Keychain::itemPath(const KeychainQuery& query)
{
    // Item names never become paths directly: the file is named by a digest of them.
    auto digest = Crypto::md5(query.itemClass + '\n' + query.service + '\n' + query.account);
    return AppEnvironment::shared().keychainDirectory() + "/" + hex(std::string(digest.begin(), digest.end())) + ".item";
}

KeychainStatus Keychain::add(const KeychainQuery& query, const std::string& data)
{
    if (g_failNextWrite.exchange(false))
        return KeychainStatus::Failed;
    FolderLock lock(FolderLock::Kind::Writing);
    // One step, so that of two apps adding at once (two first launches) one wins and
    // the other finds its item, never replaces it.
    switch (AtomicFile::writeNew(itemPath(query), itemFile(query, data))) {
    case AtomicFile::NewFile::Written:
        return KeychainStatus::Success;
    case AtomicFile::NewFile::Exists:
        return KeychainStatus::DuplicateItem;
    case AtomicFile::NewFile::Failed:
        break;
    }
    return KeychainStatus::Failed;
}

bool Keychain::update(const KeychainQuery& query, const std::string& data)
{
    if (g_failNextWrite.exchange(false))
        return false;
    FolderLock lock(FolderLock::Kind::Writing);
    return AtomicFile::write(itemPath(query), itemFile(query, data));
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

bool Keychain::deleteMatching(const KeychainQuery& query)
{
    std::string path = itemPath(query);
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno != ENOENT)
        Log::write("tallowick: cannot remove the keychain item " + path + ": " + std::generic_category().message(errno));
    return false;
}

int Keychain::tryWriting()
{
    // The check's file is named as a write's temporary file, and would be taken for a
    // leftover without the lock.
    FolderLock lock(FolderLock::Kind::Writing);
    return AtomicFile::tryWritingIn(AppEnvironment::shared().keychainDirectory());
}

int Keychain::removeLeftovers()
{
    FolderLock lock(FolderLock::Kind::Cleaning);
    // Another app is writing: what looks left over may be its write under way. The
    // next start removes what is left then.
    if (!lock.held())
        return 0;
    return AtomicFile::removeLeftovers(AppEnvironment::shared().keychainDirectory());
}

}
