#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The status overlay: a dark rounded box with an optional spinner and a text, laid on
// the app's window. Progress shows stay until dismissed; success and error shows hide
// themselves after a time that grows with the text. The shared instance is never on
// screen itself: its alpha is the overlay's state (0 hidden, 1 shown).
class Flashpane : public platform::View {
public:
    static std::shared_ptr<Flashpane> shared();
    // Drops the shared instance and whatever it has on screen (a test's set-up).
    static void resetShared();

    // Spinner, stays until dismissed.
    static void show(const std::optional<std::string>& text);
    static void showInteraction(const std::optional<std::string>& text, bool interaction);
    // Text only, hides itself.
    static void showSuccess(const std::optional<std::string>& text);
    static void showSuccessInteraction(const std::optional<std::string>& text, bool interaction);
    static void showError(const std::optional<std::string>& text);
    static void showErrorInteraction(const std::optional<std::string>& text, bool interaction);
    // Fades the overlay out.
    static void dismiss();
    // Hides the overlay at once, whatever the name says.
    static void dismissWithAnimation();

    Flashpane();

    void hudMake(const std::optional<std::string>& text, bool spin, bool hide);
    void hudCreate();
    void registerNotifications();
    void hudDestroy();
    void hudSizeWithSpinWith(bool spin);
    void hudOrient();
    void hudPosition(const platform::Notification* notification);
    double keyboardHeight() const;
    void hudShow();
    void hudHide();
    void hudHideWithoutAnimation();
    void timedHide();

    // YES lets touches outside the box reach the app; NO lays a clear view over the
    // whole window under the box. Read when the box goes on screen.
    bool interaction() const { return m_interaction; }
    void setInteraction(bool interaction) { m_interaction = interaction; }
    // Where the box goes; not the window this view is in (it is in none).
    std::shared_ptr<platform::Window> window() const { return m_window.lock(); }
    void setWindow(const std::shared_ptr<platform::Window>& window) { m_window = window; }
    const std::shared_ptr<platform::View>& background() const { return m_background; }
    void setBackground(std::shared_ptr<platform::View> view) { m_background = std::move(view); }
    const std::shared_ptr<platform::View>& hud() const { return m_hud; }
    void setHud(std::shared_ptr<platform::View> view) { m_hud = std::move(view); }
    const std::shared_ptr<platform::ActivityIndicatorView>& spinner() const { return m_spinner; }
    void setSpinner(std::shared_ptr<platform::ActivityIndicatorView> view) { m_spinner = std::move(view); }
    const std::shared_ptr<platform::Label>& label() const { return m_label; }
    void setLabel(std::shared_ptr<platform::Label> view) { m_label = std::move(view); }

    bool isShown() const { return alpha() > 0; }

private:
    static std::shared_ptr<platform::Window> chooseWindow();
    std::shared_ptr<platform::Window> targetWindow();

    bool m_interaction { true };
    std::weak_ptr<platform::Window> m_window;
    std::shared_ptr<platform::View> m_background;
    std::shared_ptr<platform::View> m_hud;
    std::shared_ptr<platform::ActivityIndicatorView> m_spinner;
    std::shared_ptr<platform::Label> m_label;
    // Counts hides, so that a fade overtaken by a new show leaves the new box alone.
    std::uint64_t m_hideGeneration { 0 };
    bool m_hiding { false };
};
