#pragma once

#include <optional>
#include <string>

namespace platform {

// Whole-file reads and writes. A write goes to a temporary file of its own beside the
// target (a fresh name, created exclusively, so writers of one file, threads or
// processes, never share one), is flushed to disk, then renamed over the target, and
// the folder is flushed after it. A reader sees the old file or one writer's new file
// whole, never a torn or mixed one; of writers at once, the last rename wins. Every
// save of the app comes here: a write that fails (a full disk, a folder in the way)
// leaves the target as it was and says so on the console, once per file and cause
// until that file is saved again. A folder that cannot be flushed after the rename
// still counts as saved, for the file holds the new content; the console says that a
// power cut may bring back the old one.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& data, unsigned mode = 0644);
    static std::optional<std::string> read(const std::string& path);
    // Test hook: the next write stops after the temporary file is written, as a crash
    // there would.
    static void failNextWriteBeforeRename();
    // Test hook: the next flush of a folder after a rename fails with this error, as
    // a failing disk's would.
    static void failNextFolderFlush(int error);
};

}
