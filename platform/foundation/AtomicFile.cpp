#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Log.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
std::atomic<bool> g_failBeforeRename { false };

// The failures already told, by file and cause; a file saved again is forgotten, so
// that a later failure is told again.
struct FailuresTold {
    std::mutex mutex;
    std::set<std::pair<std::string, int>> told;
};

FailuresTold& failuresTold()
{
    static FailuresTold failures;
    return failures;
}

// Says on the console which file could not be saved and why, once per file and cause:
// an app that saves on every change would otherwise repeat it for each.
void tellFailure(const std::string& path, const char* step, int error)
{
    auto& failures = failuresTold();
    {
        std::lock_guard lock(failures.mutex);
        if (!failures.told.emplace(path, error).second)
            return;
    }
    Log::write("tallowick: cannot save " + path + " (" + step + "): " + std::generic_category().message(error)
        + "; the file keeps what it held before");
}

void forgetFailures(const std::string& path)
{
    auto& failures = failuresTold();
    std::lock_guard lock(failures.mutex);
    std::erase_if(failures.told, [&](const auto& told) { return told.first == path; });
}

// Gives up on the write: the temporary file goes and the target stays as it was.
bool fail(const std::string& path, const std::string& temporary, const char* step, int error)
{
    ::unlink(temporary.c_str());
    tellFailure(path, step, error);
    return false;
}
}

void AtomicFile::failNextWriteBeforeRename() { g_failBeforeRename = true; }

bool AtomicFile::write(const std::string& path, const std::string& data, unsigned mode)
{
    std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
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
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(path, temporary, "putting it in place", errno);
    forgetFailures(path);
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
