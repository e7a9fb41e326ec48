#include "tools/standin-server/standin/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin {

namespace {

// The holder's process id as the lock file gives it; empty when it gives none yet.
std::string holderOf(int descriptor)
{
    char text[32] {};
    ssize_t got = ::pread(descriptor, text, sizeof text - 1, 0);
    if (got <= 0)
        return {};
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? std::to_string(pid) : std::string();
}

std::string reason(int error)
{
    return std::strerror(error);
}

}

DataFolderLock::DataFolderLock(int descriptor)
    : m_descriptor(descriptor)
{
}

DataFolderLock::~DataFolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::filesystem::path& folder, std::string& problem)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem = "cannot make the data folder " + folder.string() + ": " + error.message();
        return nullptr;
    }
    // Said here, with the folder's own cause, rather than as a database that cannot be opened.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        problem = "cannot write in the data folder " + folder.string() + ": " + reason(errno);
        return nullptr;
    }
    std::filesystem::path file = folder / fileName;
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        problem = "cannot lock the data folder " + folder.string() + ": " + file.string() + ": " + reason(errno);
        return nullptr;
    }
    // A lock of the open file, not of the process: a second open in this same process is
    // refused too, and no other close in the process lets it go.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        int lockError = errno;
        if (lockError == EWOULDBLOCK) {
            std::string holder = holderOf(descriptor);
            problem = "the data folder " + folder.string() + " is in use by " + (holder.empty() ? "another process" : "process " + holder)
                + "; stop that stand-in or give this one another data folder";
        } else {
            problem = "cannot lock the data folder " + folder.string() + ": " + file.string() + ": " + reason(lockError);
        }
        ::close(descriptor);
        return nullptr;
    }
    // Of one length whatever the id, so that a reader never finds the file empty or half
    // of an older id. Only the message of a second stand-in reads it, and says "another
    // process" when the write failed.
    char text[16];
    int length = std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(::getpid()));
    bool written = ::pwrite(descriptor, text, static_cast<size_t>(length), 0) == length && ::ftruncate(descriptor, length) == 0;
    static_cast<void>(written);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

}
