#include "support/FileManager.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"

using namespace platform;

std::string FileManager::getFilePath()
{
    std::string directory = folderPath();
    // A folder that cannot be made is told, with its cause, by the save that needs it.
    AtomicFile::makeFolders(directory);
    return directory + "/" + "Login";
}

std::string FileManager::folderPath() { return AppEnvironment::shared().homeDirectory() + "/Documents/JsonModel"; }

void FileManager::saveObjectWith(const Archivable& object) { KeyedArchiver::archiveRootObjectToFile(object, getFilePath()); }

std::shared_ptr<Archivable> FileManager::getObject() { return KeyedUnarchiver::unarchiveObjectWithFile(getFilePath()); }
