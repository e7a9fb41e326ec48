#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder for one test, removed with
// everything in it when the test ends, whatever modes the test left on it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return m_path; }

    // The command line that runs `arguments` without root's rights: as the user nobody
    // when the test runs as root (whom no file mode stops), as it is otherwise.
    static std::vector<std::string> withoutRootsRights(std::vector<std::string> arguments);

private:
    std::filesystem::path m_path;
};
