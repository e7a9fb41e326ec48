/*
 * Reads every entry below the given folders into a map from path to one line: its kind,
 * permissions, size, modification time and, for regular files, its contents. Two snapshots then
 * compare as maps.
 */
#include "tests/support/FolderSnapshot.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace testing_support {

namespace {

std::string describeEntry(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "(gone)";
    std::ostringstream out;
    // The mask keeps the file kind and the permission bits. lstat describes a link itself, not
    // what it points to.
    out << std::oct << (st.st_mode & 0170777) << std::dec << " " << st.st_size << " bytes, modified "
        << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        out << ": " << contents.str();
    }
    return out.str();
}

}

FolderSnapshot::FolderSnapshot(const std::vector<std::string>& folders)
{
    for (const auto& folder : folders) {
        m_entries[folder] = describeEntry(folder);
        std::error_code ec;
        // A missing or unreadable folder ends its walk quietly, so only the folder's own line,
        // such as "(gone)", is recorded.
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            m_entries[it->path().string()] = describeEntry(it->path().string());
    }
}

std::string FolderSnapshot::describe() const
{
    std::string text;
    for (const auto& [path, entry] : m_entries)
        text += path + " " + entry.substr(0, 200) + "\n";
    return text;
}

}
