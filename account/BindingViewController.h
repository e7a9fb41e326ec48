#pragma once

#include "account/KindModifyView.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// The second step of registration: the SMS code for the number of the form, the
// registration itself, and then the invitation popup.
class BindingViewController : public BaseReturnViewController, public KindModifyViewDelegate {
public:
    enum Tag { GetCodeTag = 1, SubmitTag = 2 };

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void buttonClick(platform::Control& button);
    void startTimer();
    void showAlertView();
    void didSelectedButtonWith(int tag, const std::string& text) override;

    const std::string& phoneString() const { return m_phoneString; }
    void setPhoneString(std::string phone) { m_phoneString = std::move(phone); }
    const std::string& passWordString() const { return m_passWordString; }
    void setPassWordString(std::string passWord) { m_passWordString = std::move(passWord); }
    const std::shared_ptr<platform::Button>& getButton() const { return m_getButton; }
    const std::shared_ptr<platform::TextField>& messageField() const { return m_messageField; }
    const std::shared_ptr<platform::View>& blackView() const { return m_blackView; }
    const std::shared_ptr<KindModifyView>& modifyView() const { return m_modifyView; }
    void setModifyView(std::shared_ptr<KindModifyView> view) { m_modifyView = std::move(view); }

private:
    void getCode();
    void submit();
    void registerFinished(const platform::OptionalValue& result);
    void inviteFinished(const platform::OptionalValue& result);
    void removePopup();
    void returnToLogin();

    std::string m_phoneString;
    // Held only for the registration request; never shown, logged or stored.
    std::string m_passWordString;
    std::shared_ptr<platform::Button> m_getButton;
    std::shared_ptr<platform::TextField> m_messageField;
    std::shared_ptr<platform::View> m_blackView;
    std::shared_ptr<KindModifyView> m_modifyView;
    // Set while a request is out, so that a second tap sends nothing.
    bool m_requestingCode { false };
    bool m_registering { false };
    bool m_inviting { false };
};
