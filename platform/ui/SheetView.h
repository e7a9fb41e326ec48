#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform {

// What the platform puts up when it asks the person to choose (a share picker, a compose
// sheet): a panel that rises from the bottom edge over the dimmed window. The sheet
// covers the whole window and takes every touch while it is up; a tap on the dimmed part
// runs the backdrop handler, if there is one. Subclasses fill the panel and size it.
class SheetView : public View {
public:
    SheetView();

    const std::shared_ptr<View>& backdrop() const { return m_backdrop; }
    const std::shared_ptr<View>& panel() const { return m_panel; }
    void setBackdropTapHandler(std::function<void()> handler) { m_onBackdropTap = std::move(handler); }

    // Puts the sheet above everything in the window: the backdrop darkens and the panel
    // slides up, both on the clock.
    void showIn(Window&);
    // The panel slides back down and the sheet then leaves the window; from now on it
    // takes no touch, so what lies below can be tapped at once.
    void dismiss();
    bool isDismissing() const { return m_dismissing; }

    static constexpr double slideDuration = 0.25;
    static constexpr double backdropAlpha = 0.4;

    std::string debugDescription() const override;

private:
    std::shared_ptr<View> m_backdrop;
    std::shared_ptr<View> m_panel;
    std::function<void()> m_onBackdropTap;
    bool m_dismissing { false };
};

}
