#pragma once

namespace pictures {

// A colour to draw with: 8-bit RGB as the screens give them, and an opacity.
struct Ink {
    double red { 0 };
    double green { 0 };
    double blue { 0 };
    double alpha { 1 };

    static constexpr Ink rgb(int r, int g, int b, double alpha = 1) { return { r / 255.0, g / 255.0, b / 255.0, alpha }; }
    static constexpr Ink grey(int level, double alpha = 1) { return rgb(level, level, level, alpha); }
    constexpr Ink withAlpha(double a) const { return { red, green, blue, a }; }
    // Towards white by the given share (0 unchanged, 1 white).
    constexpr Ink lighter(double share) const
    {
        return { red + (1 - red) * share, green + (1 - green) * share, blue + (1 - blue) * share, alpha };
    }
    // Towards black by the given share.
    constexpr Ink darker(double share) const { return { red * (1 - share), green * (1 - share), blue * (1 - share), alpha }; }
};

}
