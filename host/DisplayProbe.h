#pragma once

#include <optional>
#include <string>

namespace host {

// Whether a display named by the environment answers, asked before SDL starts its video.
// Without one SDL falls back to its off-screen driver, and the Wayland library that it
// tries on the way prints a complaint of its own first; the host says instead which
// display could not be opened, and starts no video at all.
class DisplayProbe {
public:
    // Nothing when an X server (DISPLAY) or a Wayland compositor (WAYLAND_DISPLAY, as
    // the Wayland library finds it) answers, or when SDL_VIDEODRIVER names a driver,
    // which is taken as asked. Otherwise why there is no display, naming each display
    // tried and the variable that named it.
    static std::optional<std::string> whyNoDisplay();
};

}
