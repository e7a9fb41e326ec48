#pragma once

#include "platform/foundation/Values.h"

#include <string>

// Shared small utilities: the user-defaults store, empty and format checks, masks and
// text measuring.
class MyTool {
public:
    // Stores the value and writes the defaults to disk at once; nothing removes the key.
    static void saveObject(const platform::OptionalValue& object, const std::string& key);
    static platform::OptionalValue getObjectForKey(const std::string& key);
    // Removes the key and writes the defaults at once; when they cannot be written, the
    // console says that the file still holds what it held.
    static void removeObjectForKey(const std::string& key);

    // Nothing, or a value whose "%@" text is empty, only white space and line ends, or
    // one of "(null)", "(null)(null)" and "<null>".
    static bool isEmpty(const platform::OptionalValue& object);
    // Eleven characters beginning with "1"; the rest is left to the server.
    static bool validateMobile(const std::string& text);

    // Height of the trimmed text in the system font of the given size, wrapped at
    // maxWidth, rounded up to a whole point.
    static float stringHeightWithString(const std::string& text, double size, double maxWidth);
    // Width of the trimmed text on one line (at most 40 points high), rounded up.
    static float stringWidthWithString(const std::string& text, double size);

    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string getCurrentTime();
    // Only digits and points (an empty text passes).
    static bool JudgeWithString(const std::string& text);
    // The 4 characters from index 3 replaced by "****".
    static std::string phoneNumToAsterisk(const std::string& text);
    // The 10 characters from index 4 replaced by "**********".
    static std::string idCardToAsterisk(const std::string& text);
    static bool validateEmail(const std::string& text);
    // A resident ID number: 18 characters, or 15 widened to 18, with a known province,
    // a real birth date and the right check character.
    static bool validateIdCard(const std::string& text);
    static std::string getStringWithRange(const std::string& text, std::size_t location, std::size_t length);
    static bool areaCode(const std::string& code);
};
