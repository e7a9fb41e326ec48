#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// The first step of a password reset: an SMS code for the typed number, checked on the
// device, then the new-password screen for that number.
class ForgetViewController : public BaseReturnViewController {
public:
    enum Tag { GetCodeTag = 1 };

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void buttonClick(platform::Control& button);
    void next();
    void startTimer();

    const std::shared_ptr<platform::TextField>& phoneField() const { return m_phoneField; }
    void setPhoneField(std::shared_ptr<platform::TextField> field) { m_phoneField = std::move(field); }
    const std::shared_ptr<platform::TextField>& messageField() const { return m_messageField; }
    void setMessageField(std::shared_ptr<platform::TextField> field) { m_messageField = std::move(field); }
    const std::shared_ptr<platform::Button>& getButton() const { return m_getButton; }

private:
    void checkFinished(int result);

    std::shared_ptr<platform::TextField> m_phoneField;
    std::shared_ptr<platform::TextField> m_messageField;
    std::shared_ptr<platform::Button> m_getButton;
    // The number the last code went to. The service checks a code against that number
    // alone, so it is the one whose password may be changed, whatever the field holds.
    std::string m_codePhoneNumber;
    // Set while a request is out, so that a second tap sends nothing.
    bool m_requestingCode { false };
    bool m_checkingCode { false };
};
