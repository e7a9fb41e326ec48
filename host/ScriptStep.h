#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace host {

// One line of a script for the headless runner.
struct ScriptStep {
    enum class Kind {
        TapTag,      // tap tag 3
        TapPoint,    // tap point 160 300
        TapText,     // tap text 登录
        Type,        // type 13800000000
        TypeSmsCode, // type-sms-code: the code the SMS service last sent
        Paste,       // paste: the pasteboard's text, as the edit menu's Paste
        Return,      // return: the keyboard's return key
        Swipe,       // swipe 300 300 20 300
        Wait,        // wait 1.5
        Shot,        // shot login
    };
    Kind kind { Kind::Wait };
    int line { 0 };      // 1-based, in the script
    std::string source;  // the line as written, for messages
    int tag { 0 };
    platform::Point point;
    platform::Point to;
    std::string text;    // tap text, type, shot name
    double seconds { 0 };
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error; // "line 3: ..." when the script cannot run
    bool ok() const { return error.empty(); }
};

}
