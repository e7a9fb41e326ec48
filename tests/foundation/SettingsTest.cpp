/*
 * Checks how AppEnvironment picks the clipboard answer limit from three layers (built-in defaults,
 * a user settings file, an environment variable) and what it logs when a value is rejected. Each
 * case writes the settings file inside a temporary home, points TALLOWICK_SETTINGS at it, sets the
 * limit variable or leaves it out, reloads the shared environment, and compares the loaded
 * seconds. Console lines go to a capturing sink, and only the lines that name the setting are
 * compared, so other log output does not matter.
 */
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "tests/support/EnvironmentChange.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using testing_support::EnvironmentChange;
using testing_support::TempHome;

// How long a paste waits for the clipboard's owner: the defaults file's 10 s, a user's
// settings file over it, the environment over both. A value that is not some time up to
// a day is named on the console, and the one before it stays.
TEST(AppEnvironment, TheClipboardsAnswerLimitIsASettingWithinItsBounds)
{
    TempHome home;
    const std::string userFile = home.root() + "/settings.json";
    const std::string rule = "settings file " + userFile + ": clipboardAnswerSeconds takes more than 0 and at most 86400 seconds, not ";
    // File rejections quote the JSON text exactly as written, so a text value keeps its double
    // quotes. Environment rejections wrap the raw string in single quotes. Both end with ";
    // ignored".
    const std::string environmentRule = "TALLOWICK_CLIPBOARD_ANSWER_SECONDS takes more than 0 and at most 86400 seconds, not ";
    const struct {
        const char* name;
        std::optional<std::string> inFile; // the user's settings file's value, as JSON
        std::optional<std::string> inEnvironment;
        // When a layer is rejected, the value falls back to the layer below it. For example, an
        // environment value of 86401 over a file value of 600 gives 600, and an environment value
        // of 0 with no file value gives the default 10.
        double seconds;
        std::string said; // the console's line, whole; empty: none
    } cases[] = {
        { "the defaults", std::nullopt, std::nullopt, 10, "" },
        { "a settings file", "600", std::nullopt, 600, "" },
        { "part of a second", "0.5", std::nullopt, 0.5, "" },
        { "a day", "86400", std::nullopt, 86400, "" },
        { "more than a day", "86401", std::nullopt, 10, rule + "86401; ignored" },
        { "no time", "0", std::nullopt, 10, rule + "0; ignored" },
        { "less than no time", "-1", std::nullopt, 10, rule + "-1; ignored" },
        { "a text", "\"30\"", std::nullopt, 10, rule + "\"30\"; ignored" },
        { "the environment over the file", "600", "2", 2, "" },
        { "the environment, part of a second", std::nullopt, "1.5", 1.5, "" },
        { "the environment, more than a day", "600", "86401", 600, environmentRule + "'86401'; ignored" },
        { "the environment, no time", std::nullopt, "0", 10, environmentRule + "'0'; ignored" },
        { "the environment, not only a number", "600", "2s", 600, environmentRule + "'2s'; ignored" },
    };
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Kept to this inner block so it ends before the lines are checked and before the next
            // case starts.
            EnvironmentChange environment;
            // A case without a file value still writes "{}", so the previous case's value cannot
            // carry over in the same file.
            std::ofstream(userFile) << (c.inFile ? "{\"clipboardAnswerSeconds\":" + *c.inFile + "}" : "{}");
            environment.set("TALLOWICK_SETTINGS", userFile);
            environment.set("TALLOWICK_CLIPBOARD_ANSWER_SECONDS", c.inEnvironment);
            // Cleared just before the load, so only lines from this case's load are compared.
            lines.clear();
            AppEnvironment::shared().load();
            EXPECT_EQ(AppEnvironment::shared().clipboardAnswerSeconds(), c.seconds);
        }
        // Keeps only lines that mention the setting key or the environment variable prefix. Each
        // kept line gets a trailing newline, so an expected single line must match a whole line.
        std::string told;
        for (const auto& line : lines)
            if (line.find("clipboardAnswerSeconds") != std::string::npos || line.find("TALLOWICK_CLIPBOARD") != std::string::npos)
                told += line + "\n";
        EXPECT_EQ(told, c.said.empty() ? "" : c.said + "\n");
    }
    // The sink is removed first, then a reload runs so later tests see an environment built
    // without this test's variables.
    Log::setSink(nullptr);
    AppEnvironment::shared().load();
}
