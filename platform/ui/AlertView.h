#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) = 0;
};

// A modal alert: a title, a message and buttons, the cancel button first (index 0).
// Shown over the whole key window as a centred box; it takes every touch and the
// keyboard, so what is typed meanwhile goes nowhere and the text input beneath has the
// focus again once it has gone. A tap on a button closes the alert and then tells the
// delegate and the handler the index.
// Every shown alert is recorded, so tests read what was shown and tap by title.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    int cancelButtonIndex() const { return m_cancelIndex; }
    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    std::string buttonTitleAtIndex(int index) const;
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // A handler besides (or instead of) the delegate.
    void setClickHandler(std::function<void(int)> handler) { m_onClick = std::move(handler); }

    void show();
    bool isVisible() const { return m_visible; }
    // Closes the alert as a tap on that button would.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

    // --- Records ---
    // Every alert shown since the last reset, oldest first.
    static const std::vector<std::shared_ptr<AlertView>>& shownAlerts();
    // The alerts still on screen, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    // Taps the button with that title on the top-most visible alert that has one; false
    // (with a log line saying what is on screen) when none has.
    static bool tapButton(const std::string& title);
    static void resetRecords();

    void layoutSubviews() override;
    std::string debugDescription() const override;

private:
    void close(int index);
    std::string m_title;
    std::string m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    std::vector<std::string> m_buttons;
    int m_cancelIndex { -1 };
    std::function<void(int)> m_onClick;
    bool m_visible { false };
    std::shared_ptr<View> m_box;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttonViews;
};

}
