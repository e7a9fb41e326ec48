#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_failBeforeRename { false };
std::atomic<int> g_folderFlushError { 0 };

std::mutex& hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& beforeRenameHook()
{
    static std::function<void()> hook;
    return hook;
}

// Runs the test's hook, if one is set, once.
void runBeforeRenameHook()
{
    std::function<void()> hook;
    {
        std::lock_guard lock(hookMutex());
        hook.swap(beforeRenameHook());
    }
    if (hook)
        hook();
}

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixLength = 10;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A read that failed, told once per file and cause like a save's failures.
constexpr const char* kReading = "reading";

// The one step whose failure leaves the new content in place.
constexpr const char* kFlushingFolder = "flushing its folder to disk";

// The failures already told, by file, step and cause; a file saved again is
// forgotten, so that a later failure is told again. Saves of one file come from one
// thread of one process (the app that holds the home), so none is told by another
// writer while a save is under way.
struct FailuresTold {
    std::mutex mutex;
    std::set<std::tuple<std::string, std::string, int>> told;
};

FailuresTold& failuresTold()
{
    static FailuresTold failures;
    return failures;
}

// Whether this failure is new for the file, recording it if so.
bool firstTelling(const std::string& path, const char* step, int error)
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    return failures.told.emplace(path, step, error).second;
}

// Says on the console which file could not be saved and why, once per file and cause:
// an app that saves on every change would otherwise repeat it for each.
void tellFailure(const std::string& path, const char* step, int error)
{
    if (!firstTelling(path, step, error))
        return;
    Log::write("tallowick: cannot save " + path + " (" + step + "): " + std::generic_category().message(error)
        + "; the file keeps what it held before");
}

// The file holds new content: the failures told for it no longer hold. A folder that
// still cannot be flushed is kept, or it would be told at every save.
void forgetFailures(const std::string& path, bool keepFolderFlushes)
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    std::erase_if(failures.told, [&](const auto& key) {
        return std::get<0>(key) == path && !(keepFolderFlushes && std::get<1>(key) == kFlushingFolder);
    });
}

// Gives up on the write: this write's own temporary file goes and the target stays
// as it was.
bool fail(const std::string& path, const std::string& temporary, const char* step, int error)
{
    ::unlink(temporary.c_str());
    tellFailure(path, step, error);
    return false;
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Ten letters and digits of fresh randomness, as mkstemp picks its names.
std::string randomSuffix()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // Before the kernel's pool is ready, the clock, the process and a counter
        // still make clashes rare, and the exclusive create catches the rest.
        static std::atomic<std::uint64_t> counter { 0 };
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    }
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix += kLetters[bits % 62];
        bits /= 62;
    }
    return suffix;
}

// Whether the name is one that makeTemporary gives: a name, the mark, ten letters or
// digits.
bool isTemporaryName(const std::string& name)
{
    const std::size_t tail = std::strlen(kTemporaryMark) + kSuffixLength;
    if (name.size() <= tail || name.compare(name.size() - tail, std::strlen(kTemporaryMark), kTemporaryMark) != 0)
        return false;
    auto isLetterOrDigit = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    return std::all_of(name.end() - kSuffixLength, name.end(), isLetterOrDigit);
}

// Creates a temporary file of this write's own beside the target. The name is new
// and the create exclusive, so no other writer of the target, thread or process,
// writes into it.
int makeTemporary(const std::string& path, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + kTemporaryMark + randomSuffix();
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all of the data and flushes it to disk. Returns 0, or the cause with the step
// that failed.
int writeAll(int fd, const std::string& data, const char*& step)
{
    const char* p = data.data();
    std::size_t left = data.size();
    step = "writing";
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    step = "flushing to disk";
    return ::fsync(fd) != 0 ? errno : 0;
}

// Flushes the folder's entries to disk, so that the rename outlives a power cut.
// Returns 0 or the cause of the failure. A file system that does not flush folders
// (EINVAL) leaves nothing more to do, so that is no failure.
int flushFolder(const std::string& path)
{
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = g_folderFlushError.exchange(0); // a test's fault stands in for the disk's
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error == EINVAL ? 0 : error;
}

// Puts the temporary file at the path, over what is there or, with `onlyNew`, only
// where nothing is (EEXIST otherwise). Returns 0 or the cause.
int putInPlace(const std::string& temporary, const std::string& path, bool onlyNew)
{
    if (!onlyNew)
        return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename still links only where nothing is.
    if (::link(temporary.c_str(), path.c_str()) != 0)
        return errno;
    ::unlink(temporary.c_str());
    return 0;
}

AtomicFile::NewFile save(const std::string& path, const std::string& data, bool onlyNew)
{
    using NewFile = AtomicFile::NewFile;
    std::string temporary;
    int fd = makeTemporary(path, temporary);
    if (fd < 0 && errno == ENOENT) {
        // The folder is missing: made here, so that its own failure is the one told.
        if (int error = AtomicFile::makeFolders(folderOf(path))) {
            tellFailure(path, "making its folder", error);
            return NewFile::Failed;
        }
        fd = makeTemporary(path, temporary);
    }
    if (fd < 0) {
        tellFailure(path, "making its temporary file", errno);
        return NewFile::Failed;
    }
    const char* step = nullptr;
    if (int error = writeAll(fd, data, step)) {
        ::close(fd);
        fail(path, temporary, step, error);
        return NewFile::Failed;
    }
    if (::close(fd) != 0) {
        fail(path, temporary, "closing", errno);
        return NewFile::Failed;
    }
    if (g_failBeforeRename.exchange(false))
        return NewFile::Failed; // the temporary file stays behind, as after a crash
    runBeforeRenameHook();
    if (int error = putInPlace(temporary, path, onlyNew)) {
        if (onlyNew && error == EEXIST) {
            ::unlink(temporary.c_str());
            return NewFile::Exists;
        }
        fail(path, temporary, "putting it in place", error);
        return NewFile::Failed;
    }

    // The file holds the new content from here on, flushed or not, so the write has
    // succeeded: saying otherwise would have callers believe the old content is still
    // there (a keychain item not added that is). A folder that cannot be flushed only
    // risks the rename to a power cut, which brings back the old file whole, never a
    // torn one; the console says so, once per file and cause.
    int error = flushFolder(path);
    forgetFailures(path, error != 0);
    if (error != 0 && firstTelling(path, kFlushingFolder, error))
        Log::write("tallowick: saved " + path + " but cannot flush its folder to disk: "
            + std::generic_category().message(error) + "; a power cut may bring back what it held before");
    return NewFile::Written;
}
}

void AtomicFile::failNextWriteBeforeRename() { g_failBeforeRename = true; }

void AtomicFile::failNextFolderFlush(int error) { g_folderFlushError = error; }

void AtomicFile::beforeNextRename(std::function<void()> action)
{
    std::lock_guard lock(hookMutex());
    beforeRenameHook() = std::move(action);
}

bool AtomicFile::write(const std::string& path, const std::string& data)
{
    return save(path, data, false) == NewFile::Written;
}

AtomicFile::NewFile AtomicFile::writeNew(const std::string& path, const std::string& data)
{
    return save(path, data, true);
}

std::optional<std::string> AtomicFile::read(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string data;
    int error = fd < 0 ? errno : 0;
    char buffer[65536];
    while (fd >= 0) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (error == 0)
        return data;
    // A missing file is the common case: nothing has been saved yet.
    if (error != ENOENT && firstTelling(path, kReading, error))
        Log::write("tallowick: cannot read " + path + ": " + std::generic_category().message(error) + "; taken as missing");
    return std::nullopt;
}

int AtomicFile::makeFolders(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    // Each missing folder from the top down; one already there is taken as it is.
    std::size_t end = 0;
    do {
        end = path.find('/', end + 1);
        std::string folder = path.substr(0, end);
        if (folder.back() == '/' || ::mkdir(folder.c_str(), 0700) == 0)
            continue;
        int error = errno;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            return error;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
    } while (end != std::string::npos);
    return 0;
}

int AtomicFile::tryWritingIn(const std::string& folder)
{
    std::string temporary;
    int fd = makeTemporary(folder + "/.write-check", temporary);
    if (fd < 0)
        return errno;
    const char* step = nullptr;
    int error = writeAll(fd, "tallowick\n", step);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    runBeforeRenameHook();
    if (::unlink(temporary.c_str()) != 0 && error == 0)
        error = errno;
    return error;
}

int AtomicFile::removeLeftovers(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        if (errno != ENOENT)
            Log::write("tallowick: cannot look for unfinished saves in " + folder + ": " + std::generic_category().message(errno));
        return 0;
    }
    int removed = 0;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        // A file only: a folder or a link of that name is not one of ours.
        struct stat st {};
        if (::fstatat(::dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(::dirfd(listing), name.c_str(), 0) == 0)
            ++removed;
        else
            Log::write("tallowick: cannot remove " + folder + "/" + name + ", left by a save cut short: "
                + std::generic_category().message(errno));
    }
    ::closedir(listing);
    return removed;
}

}
