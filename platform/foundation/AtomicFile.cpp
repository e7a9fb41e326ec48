#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_failBeforeRename { false };
std::atomic<int> g_folderFlushError { 0 };

// The one step whose failure leaves the new content in place.
constexpr const char* kFlushingFolder = "flushing its folder to disk";

// The failures already told, by file, step and cause, each with its number in the
// order told; a file saved again is forgotten, so that a later failure is told again.
struct FailuresTold {
    std::mutex mutex;
    std::uint64_t count = 0;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> told;
};

FailuresTold& failuresTold()
{
    static FailuresTold failures;
    return failures;
}

// Whether this failure is new for the file, recording it if so. The check and the
// record are one step under the lock, so that writers of one file failing alike at
// once tell it once between them.
bool firstTelling(const std::string& path, const char* step, int error)
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    if (!failures.told.try_emplace({ path, step, error }, failures.count + 1).second)
        return false;
    ++failures.count;
    return true;
}

std::uint64_t failuresToldSoFar()
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    return failures.count;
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

// The file holds new content: the failures told before its rename began no longer
// hold. Those told since came from other writers of the file at the same time, maybe
// after the rename, and would be told twice for one fault if forgotten. A folder that
// still cannot be flushed is kept too, or it would be told at every save.
void forgetFailures(const std::string& path, std::uint64_t toldBeforeRename, bool keepFolderFlushes)
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    std::erase_if(failures.told, [&](const auto& entry) {
        const auto& [key, number] = entry;
        return std::get<0>(key) == path && number <= toldBeforeRename
            && !(keepFolderFlushes && std::get<1>(key) == kFlushingFolder);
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

// Ten letters and digits of fresh randomness, as mkstemp picks its names.
std::string randomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // Before the kernel's pool is ready, the clock, the process and a counter
        // still make clashes rare, and the exclusive create catches the rest.
        static std::atomic<std::uint64_t> counter { 0 };
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    }
    std::string suffix;
    for (int i = 0; i < 10; ++i) {
        suffix += kLetters[bits % 62];
        bits /= 62;
    }
    return suffix;
}

// Creates a temporary file of this write's own beside the target. The name is new
// and the create exclusive, so no other writer of the target, thread or process,
// writes into it. The mode is the one asked, less the umask, as for any new file;
// mkstemp would fix it at 0600.
int makeTemporary(const std::string& path, unsigned mode, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + randomSuffix();
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Flushes the folder's entries to disk, so that the rename outlives a power cut.
// Returns 0 or the cause of the failure. A file system that does not flush folders
// (EINVAL) leaves nothing more to do, so that is no failure.
int flushFolder(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = g_folderFlushError.exchange(0); // a test's fault stands in for the disk's
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error == EINVAL ? 0 : error;
}
}

void AtomicFile::failNextWriteBeforeRename() { g_failBeforeRename = true; }

void AtomicFile::failNextFolderFlush(int error) { g_folderFlushError = error; }

bool AtomicFile::write(const std::string& path, const std::string& data, unsigned mode)
{
    std::string temporary;
    int fd = makeTemporary(path, mode, temporary);
    if (fd < 0) {
        int error = errno;
        tellFailure(path, "making its temporary file", error);
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            return fail(path, temporary, "writing", error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail(path, temporary, "flushing to disk", error);
    }
    if (::close(fd) != 0)
        return fail(path, temporary, "closing", errno);
    if (g_failBeforeRename.exchange(false))
        return false; // the temporary file stays behind, as after a crash
    const std::uint64_t toldBeforeRename = failuresToldSoFar();
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(path, temporary, "putting it in place", errno);

    // The file holds the new content from here on, flushed or not, so the write has
    // succeeded: saying otherwise would have callers believe the old content is still
    // there (a keychain item not added that is). A folder that cannot be flushed only
    // risks the rename to a power cut, which brings back the old file whole, never a
    // torn one; the console says so, once per file and cause.
    int error = flushFolder(path);
    forgetFailures(path, toldBeforeRename, error != 0);
    if (error != 0 && firstTelling(path, kFlushingFolder, error))
        Log::write("tallowick: saved " + path + " but cannot flush its folder to disk: "
            + std::generic_category().message(error) + "; a power cut may bring back what it held before");
    return true;
}

std::optional<std::string> AtomicFile::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}
