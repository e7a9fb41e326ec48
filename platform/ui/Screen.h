#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The device screen, in points, from the device settings (screenWidth/screenHeight).
class Screen {
public:
    static Rect mainBounds();
    static double scale();
};

}
