#include "tests/standin/ScratchFolder.h"

#include <cstdlib>

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A test may have taken the write right from a folder: give it back before removing.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walking;
    for (fs::recursive_directory_iterator it(m_path, walking), end; !walking && it != end; it.increment(walking)) {
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}
