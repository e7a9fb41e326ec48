#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// What the `tallowick` command was asked for.
struct HostOptions {
    double screenWidth { 320 };
    double screenHeight { 568 };
    // Pixels per point of the window and the screenshots; unset: 2, or 1 when a window
    // twice the size would not fit the display.
    std::optional<double> scale;
    std::string home;      // empty: the settings' home
    std::string serverURL; // empty: the settings' server
    bool headless { false };
    std::string scriptPath;
    std::string shotsDirectory;

    // Reads the command line (without the program name). On a mistake, returns nothing
    // and says what was wrong in `error`.
    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
};

}
