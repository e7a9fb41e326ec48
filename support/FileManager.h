#pragma once

#include "platform/foundation/KeyedArchive.h"

#include <memory>
#include <string>

// The archived account summary, one file under the home directory that is always
// rewritten whole.
class FileManager {
public:
    // Writes the record's keyed archive atomically; a failed write keeps the old file and
    // is told on the console, and nothing else comes of it.
    static void saveObjectWith(const platform::Archivable& object);
    // The archived record, or nothing when the file is missing or cannot be decoded.
    static std::shared_ptr<platform::Archivable> getObject();
    // <home>/Documents/JsonModel/Login; makes the folder when it is missing.
    static std::string getFilePath();
    // <home>/Documents/JsonModel, without making it.
    static std::string folderPath();
};
