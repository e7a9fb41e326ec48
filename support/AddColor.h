/*
 * A fixed palette as static factories: each call builds a new colour from its red, green and blue
 * components, so callers share no state.
 */
#pragma once

#include "platform/ui/Geometry.h"

// The app's named colours, all opaque.
class AddColor {
public:
    static platform::Color addGrayColor() { return platform::Color::rgb(209, 212, 217); }
    static platform::Color tabBarColor() { return platform::Color::rgb(222, 70, 71); }
    static platform::Color labelColor() { return platform::Color::rgb(69, 198, 251); }
    static platform::Color btnColor() { return platform::Color::rgb(250, 182, 51); }
    static platform::Color airBlueColor() { return platform::Color::rgb(0, 204, 255); }
};
