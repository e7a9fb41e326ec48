/*
 * Keeps whether the on-screen keyboard is shown and posts the will and did notifications back to
 * back on each change. The frame is fixed to the bottom of the main screen at portraitHeight.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

Value rectValue(const Rect& r)
{
    return Value { { "x", r.x() }, { "y", r.y() }, { "width", r.width() }, { "height", r.height() } };
}

}

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frame() const
{
    Rect screen = Screen::mainBounds();
    // The frame spans the full screen width and sits at the bottom: on a 375×667 screen it is {0,
    // 451, 375, 216}.
    return { 0, screen.height() - portraitHeight, screen.width(), portraitHeight };
}

void Keyboard::show()
{
    if (m_visible)
        return;
    // The flag is set before posting, so an observer that calls show again returns at once.
    m_visible = true;
    Rect shown = frame();
    // The hidden frame is the shown one moved down by its own height, just below the screen.
    Rect offscreen = shown.offsetBy(0, portraitHeight);
    Value info { { frameBeginKey, rectValue(offscreen) }, { frameEndKey, rectValue(shown) }, { animationDurationKey, animationDuration }, { animationCurveKey, 7 } };
    auto& center = NotificationCenter::defaultCenter();
    center.post(willShowNotification, nullptr, info);
    center.post(didShowNotification, nullptr, info);
}

void Keyboard::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    Rect shown = frame();
    Rect offscreen = shown.offsetBy(0, portraitHeight);
    Value info { { frameBeginKey, rectValue(shown) }, { frameEndKey, rectValue(offscreen) }, { animationDurationKey, animationDuration }, { animationCurveKey, 7 } };
    auto& center = NotificationCenter::defaultCenter();
    center.post(willHideNotification, nullptr, info);
    center.post(didHideNotification, nullptr, info);
}

}
