/*
 * Turns the `tallowick` command line into a HostOptions, checking each option and its value as it
 * is read and stopping at the first mistake with a message in `error`. Fields not given keep the
 * defaults of HostOptions, and a later repeat of an option overrides an earlier one.
 */
#include "host/HostOptions.h"

#include <charconv>
#include <cmath>

namespace host {

namespace {

// Compares the text exactly with the three names below. On a match it sets both screen sizes and
// answers true; otherwise it leaves `options` untouched and answers false.
bool parseScreen(const std::string& text, HostOptions& options)
{
    // The phones the layouts are made for.
    static const struct {
        const char* name;
        double width;
        double height;
    } screens[] = { { "320x480", 320, 480 }, { "320x568", 320, 568 }, { "375x667", 375, 667 } };
    for (const auto& screen : screens) {
        if (text == screen.name) {
            options.screenWidth = screen.width;
            options.screenHeight = screen.height;
            return true;
        }
    }
    return false;
}

}

const char* HostOptions::usage()
{
    return "usage: tallowick [--screen 320x568|320x480|375x667] [--scale 1|2|3] [--home DIR] [--server URL]\n"
           "       tallowick --headless --script FILE [--shots DIR] [the options above]\n";
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments, std::string& error)
{
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        // --headless is the only flag without a value. Every other accepted option is one of these
        // and consumes the next argument.
        static const char* const withValue[] = { "--screen", "--scale", "--home", "--server", "--script", "--shots" };
        bool known = false;
        for (const char* name : withValue)
            known = known || option == name;
        if (!known) {
            error = "unknown option '" + option + "'";
            return std::nullopt;
        }
        // A missing or empty next argument is refused. Any other next argument, even one starting
        // with '--', is taken as the value.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (option == "--screen") {
            if (!parseScreen(value, options)) {
                error = "--screen takes 320x480, 320x568 or 375x667, not '" + value + "'";
                return std::nullopt;
            }
        } else if (option == "--scale") {
            int scale = 0;
            // The whole value must be a base-10 integer from 1 to 3: '2x' fails because `end`
            // stops before 'x', and '4' fails the range.
            auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), scale);
            if (problem != std::errc() || end != value.data() + value.size() || scale < 1 || scale > 3) {
                error = "--scale takes 1, 2 or 3, not '" + value + "'";
                return std::nullopt;
            }
            options.scale = scale;
        } else if (option == "--home") {
            options.home = value;
        } else if (option == "--server") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                error = "--server takes an http:// or https:// URL, not '" + value + "'";
                return std::nullopt;
            }
            options.serverURL = value.back() == '/' ? value : value + "/";
        } else if (option == "--script") {
            options.scriptPath = value;
        } else if (option == "--shots") {
            options.shotsDirectory = value;
        }
    }
    // Checked after the loop, so the pairing holds whatever order --headless and --script came in.
    if (options.headless && options.scriptPath.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (!options.headless && !options.scriptPath.empty()) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    return options;
}

}
