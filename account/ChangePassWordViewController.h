#pragma once

#include "platform/foundation/Values.h"
#include "support/BaseReturnViewController.h"

#include <string>

// The second step of a password reset: the new password twice, sent for the number whose
// SMS code was confirmed.
class ChangePassWordViewController : public BaseReturnViewController {
public:
    enum Tag { NewPassWordTag = 1, ConfirmTag = 2 };

    void viewDidLoad() override;
    void submit();

    const std::string& phoneString() const { return m_phoneString; }
    void setPhoneString(std::string phone) { m_phoneString = std::move(phone); }

private:
    void changeFinished(const platform::OptionalValue& result);

    std::string m_phoneString;
    // Set while the change is out, so that a second tap sends nothing.
    bool m_submitting { false };
};
