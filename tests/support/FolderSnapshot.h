#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Everything below some folders that a write there would change: each file's and
// folder's kind, mode, size, modification time and contents. Two snapshots compare
// equal only when nothing was written, made, removed or had its mode changed.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::vector<std::string>& folders);

    bool operator==(const FolderSnapshot& other) const { return m_entries == other.m_entries; }
    // One line per entry, for a failure's message.
    std::string describe() const;
    std::size_t size() const { return m_entries.size(); }

private:
    std::map<std::string, std::string> m_entries;
};

}
