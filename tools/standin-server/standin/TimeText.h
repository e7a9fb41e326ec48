#pragma once

#include <string>

namespace standin {

// Times as the app shows them, in the server's local time zone.
class TimeText {
public:
    static std::string now();   // yyyy-MM-dd HH:mm:ss
    static std::string today(); // yyyy-MM-dd
};

}
