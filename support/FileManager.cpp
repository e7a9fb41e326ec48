#include "support/FileManager.h"

#include "platform/foundation/AppEnvironment.h"

#include <filesystem>

using namespace platform;

std::string FileManager::getFilePath()
{
    std::string directory = AppEnvironment::shared().homeDirectory() + "/Documents/JsonModel";
    std::error_code ec;
    if (!std::filesystem::exists(directory, ec))
        std::filesystem::create_directories(directory, ec); // a failure shows as a failed write
    return directory + "/" + "Login";
}

void FileManager::saveObjectWith(const Archivable& object) { KeyedArchiver::archiveRootObjectToFile(object, getFilePath()); }

std::shared_ptr<Archivable> FileManager::getObject() { return KeyedUnarchiver::unarchiveObjectWithFile(getFilePath()); }
