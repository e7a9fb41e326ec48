#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// What the platform puts up when it asks the person to choose (a share picker, a compose
// sheet): a panel that rises from the bottom edge over the dimmed window. The sheet
// covers the whole window and takes every touch and the keyboard while it is up; a tap
// on the dimmed part runs the backdrop handler, if there is one. Subclasses fill the
// panel, size it and name the sheet.
class SheetView : public View {
public:
    SheetView();

    const std::shared_ptr<View>& backdrop() const { return m_backdrop; }
    const std::shared_ptr<View>& panel() const { return m_panel; }
    void setBackdropTapHandler(std::function<void()> handler) { m_onBackdropTap = std::move(handler); }
    // What the person would call it ("the share picker"), for the drivers' messages.
    void setName(std::string name) { m_name = std::move(name); }

    // Puts the sheet above everything in the window: the backdrop darkens and the panel
    // slides up, both on the clock.
    void showIn(Window&);
    // The panel slides back down and the sheet then leaves the window; from now on it
    // takes no touch and no key, so what lies below can be used at once.
    void dismiss();
    bool isDismissing() const { return m_dismissing; }

    static constexpr double slideDuration = 0.25;
    static constexpr double backdropAlpha = 0.4;

    std::string debugDescription() const override;

private:
    std::shared_ptr<View> m_backdrop;
    std::shared_ptr<View> m_panel;
    std::function<void()> m_onBackdropTap;
    std::string m_name;
    bool m_dismissing { false };
};

}
