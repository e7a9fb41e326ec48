#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The device screen, in points, from the device settings (screenWidth/screenHeight).
class Screen {
public:
    static Rect mainBounds();
    static double scale();
    // The 3.5-inch phone, under 500 points high, for which screens lay out tighter.
    static bool isSmall() { return mainBounds().height() < 500; }
};

}
