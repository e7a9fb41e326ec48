#pragma once

#include <string>

namespace platform {

// The parts of a Content-Type header that replies are judged by.
struct ContentType {
    std::string mediaType; // lower case, without parameters; empty when none was sent
    std::string charset;   // lower case, unquoted; empty when none was declared

    static ContentType parse(const std::string& header);
};

}
