#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Whole-file reads and writes of the user's data. A write goes to a temporary file of
// its own beside the target (`<name>.tmp-` and ten letters or digits, created
// exclusively, so writers of one file, threads or processes, never share one), is
// flushed to disk, then renamed over the target, and the folder is flushed after it. A
// reader sees the old file or one writer's new file whole, never a torn or mixed one;
// of writers at once, the last rename wins. A write counts once the rename is done. Every
// save of the app comes here: a write that fails (a full disk, a folder in the way)
// leaves the target as it was and says so on the console, once per file and cause
// until that file is saved again. A folder that cannot be flushed after the rename
// still counts as saved, for the file holds the new content; the console says that a
// power cut may bring back the old one.
//
// User data is the user's alone: files are made 0600 and missing folders 0700 (less
// the umask), whatever mode a replaced file had.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& data);
    // As write, but only where there is no file yet: of writers at once, one makes it
    // and the others find it there (Exists, nothing said).
    enum class NewFile { Written, Exists, Failed };
    static NewFile writeNew(const std::string& path, const std::string& data);
    static std::optional<std::string> read(const std::string& path);

    // Makes the folder and those missing above it, 0700. Returns 0 or the cause.
    static int makeFolders(const std::string& path);
    // Whether a save can be made in the folder: a file of its own is made, written,
    // flushed and removed there. Returns 0 or the cause, as the disk gave it.
    static int tryWritingIn(const std::string& folder);
    // Removes what saves cut short by a crash left in the folder: its files named as
    // this class names its temporary files, nothing else. Only for a folder that no
    // other process saves in meanwhile. Returns how many went; a file that cannot be
    // removed is said on the console.
    static int removeLeftovers(const std::string& folder);

    // Test hook: the next write stops after the temporary file is written, as a crash
    // there would.
    static void failNextWriteBeforeRename();
    // Test hook: the next flush of a folder after a rename fails with this error, as
    // a failing disk's would.
    static void failNextFolderFlush(int error);
    // Test hook: runs once, on the writing thread, when the next write is about to put
    // its file in place, or the next write check to remove its file, as another process
    // acting at that moment would.
    static void beforeNextRename(std::function<void()> action);
};

}
