#pragma once

#include <optional>
#include <string>

namespace platform {

// Turns reply bytes in a declared charset into UTF-8 text.
class Charset {
public:
    // Nothing when the charset is unknown or the bytes are not valid in it. An empty
    // charset means UTF-8, which is passed through as it is (the JSON reader checks it).
    static std::optional<std::string> toUtf8(const std::string& bytes, const std::string& charset);
};

}
