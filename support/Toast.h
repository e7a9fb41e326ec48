#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A short text bubble below the middle of the key window, and a loading box that
// covers the whole window until it is hidden.
class Toast : public std::enable_shared_from_this<Toast> {
public:
    static constexpr int toastTag = 101;
    static constexpr int loadingViewTag = 100;

    static std::shared_ptr<Toast> shareInstance();
    // Drops the shared instance and takes its views off the screen (a test's set-up).
    static void resetShared();

    // Shows the bubble for 1.6 seconds.
    void showToast(const std::string& text);
    void hideToast();
    void showLoadingView(const std::string& text);
    void hideLoadingVeiw();
    // The bubble 37 points high, hiding after the given number of seconds.
    void showToastLin(const std::string& text, int number);
    // The binary digits of the text's integer value, most significant first.
    static std::string toBinarySystemWithDecimalSystem(const std::string& text);

    const std::shared_ptr<platform::Label>& toast() const { return m_toast; }
    void setToast(std::shared_ptr<platform::Label> label) { m_toast = std::move(label); }
    const std::shared_ptr<platform::View>& loadingView() const { return m_loadingView; }
    void setLoadingView(std::shared_ptr<platform::View> view) { m_loadingView = std::move(view); }

private:
    // Takes the bubble off the screen, making and styling it when there is none yet.
    void prepareToast();
    void presentToast(const std::string& text, platform::Size size, double seconds);
    void scheduleHide(double seconds);

    std::shared_ptr<platform::Label> m_toast;
    std::shared_ptr<platform::View> m_loadingView;
};
