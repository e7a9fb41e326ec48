#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The on-screen keyboard: shown while a text input is first responder. Showing and
// hiding post the platform's four keyboard notifications on the default centre, with
// the frames, duration and curve in the user info.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "UIKeyboardDidHideNotification";
    // User-info keys: frames as {"x","y","width","height"}, duration in seconds.
    static constexpr const char* frameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
    static constexpr const char* frameEndKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* animationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
    static constexpr const char* animationCurveKey = "UIKeyboardAnimationCurveUserInfoKey";
    static constexpr double portraitHeight = 216;
    static constexpr double animationDuration = 0.25;

    static Keyboard& shared();
    bool isVisible() const { return m_visible; }
    // The height of the keyboard on screen, 0 when none is shown.
    double height() const { return m_visible ? portraitHeight : 0; }
    // The keyboard's frame in screen coordinates when shown.
    Rect frame() const;

    // Posts will-show and did-show when it was hidden.
    void show();
    // Posts will-hide and did-hide when it was shown.
    void hide();
    void reset() { m_visible = false; }

private:
    Keyboard() = default;
    bool m_visible { false };
};

}
