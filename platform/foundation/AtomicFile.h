#pragma once

#include <optional>
#include <string>

namespace platform {

// Whole-file reads and writes. A write goes to a temporary file beside the target,
// is flushed to disk, then renamed over it, so a reader sees the old file or the new
// one and never a torn one.
class AtomicFile {
public:
    static bool write(const std::string& path, const std::string& data, unsigned mode = 0644);
    static std::optional<std::string> read(const std::string& path);
    // Test hook: the next write stops after the temporary file is written, as a crash
    // there would.
    static void failNextWriteBeforeRename();
};

}
