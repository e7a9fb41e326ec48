#pragma once

#include "host/ScriptStep.h"

#include <string>

namespace host {

// Reads a script: one step a line; blank lines and lines starting with '#' are skipped.
// The whole script is checked before anything runs, so a typo on the last line does
// not waste a run.
class ScriptParser {
public:
    static ScriptParseResult parse(const std::string& script);
    static ScriptParseResult parseFile(const std::string& path);
    // A screenshot name that stays inside the shots folder.
    static bool isSafeShotName(const std::string& name);
};

}
