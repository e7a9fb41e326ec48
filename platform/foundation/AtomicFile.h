#pragma once

#include <optional>
#include <string>

namespace platform {

// Whole-file reads and writes. A write goes to a temporary file beside the target,
// is flushed to disk, then renamed over it, so a reader sees the old file or the new
// one and never a torn one. Every save of the app comes here: a write that fails (a
// full disk, a folder in the way) leaves the target as it was and says so on the
// console, once per file and cause until that file is saved again.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& data, unsigned mode = 0644);
    static std::optional<std::string> read(const std::string& path);
    // Test hook: the next write stops after the temporary file is written, as a crash
    // there would.
    static void failNextWriteBeforeRename();
};

}
