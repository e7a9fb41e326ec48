#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace standin {

// The stand-in's hold on its data folder for as long as it runs: a lock on the folder's
// lock file that the kernel lets go when the process ends, kill -9 included, so that two
// stand-ins never write one database and a killed one never stops the next. The file
// holds the process id of the holder, for the message a second stand-in gives.
class DataFolderLock {
public:
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder when it is missing and takes its lock; null with one line in
    // `problem` (the folder, and the process that holds it or why it cannot be held).
    static std::unique_ptr<DataFolderLock> take(const std::filesystem::path& folder, std::string& problem);

    static constexpr const char* fileName = "standin.lock";

private:
    explicit DataFolderLock(int descriptor);

    int m_descriptor { -1 };
};

}
