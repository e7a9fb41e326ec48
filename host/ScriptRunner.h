#pragma once

#include "host/ScriptStep.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace host {

struct ScriptResult {
    bool ok { true };
    // Told to stop (the main loop quit) before the end; `line` is the last step begun.
    bool stopped { false };
    int line { 0 };      // the step that could not be done
    std::string message; // why, for the console
};

// Plays a script on the key window as a user would, on the manual clock: taps, typing
// and swipes go through the window's touch entry and the first responder; waits move
// the app's clock and let server replies arrive; shots write what the screen shows.
// Stops at the first step that cannot be done, and when the main loop is told to quit
// (it then stops waiting for replies at once).
class ScriptRunner {
public:
    struct Options {
        std::string shotsDirectory { "." };
        double scale { 2 };
        std::ostream* log { nullptr };           // one line per step, when given
        std::function<std::string()> smsCode;    // what type-sms-code types
    };
    explicit ScriptRunner(Options);

    ScriptResult run(const std::vector<ScriptStep>&);
    // Lets everything that is ready run, and the replies under way arrive.
    static void settle();

private:
    std::string perform(const ScriptStep&); // empty when done, else why not
    std::string tapTag(int tag);
    std::string tapText(const std::string& text);
    std::string tapPoint(platform::Point);
    std::string swipe(platform::Point from, platform::Point to);
    std::string type(const std::string& text);
    std::string paste();
    std::string shot(const std::string& name);
    static void wait(double seconds);

    Options m_options;
};

}
