/*
 * Answers the screen's point bounds, always anchored at the origin, and its scale from the shared
 * device settings.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/AppEnvironment.h"

namespace platform {

Rect Screen::mainBounds()
{
    const auto& device = AppEnvironment::shared().device();
    return { 0, 0, device.screenWidth, device.screenHeight };
}

double Screen::scale()
{
    return AppEnvironment::shared().device().scale;
}

}
