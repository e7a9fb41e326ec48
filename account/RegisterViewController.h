/*
 * Declares the registration controller, which is delegate both for its three text fields and for
 * the agreement row. The agreement flag and the three field pointers are what next reads when
 * checking the form. The setters replace them outright, so whatever they hold when next runs is
 * what gets checked.
 */
#pragma once

#include "account/ProtocolView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "support/BaseReturnViewController.h"

#include <memory>

// The registration form: phone number, password twice and the agreement tick box. It
// checks the form and opens the binding screen; it sends nothing itself.
class RegisterViewController : public BaseReturnViewController, public platform::TextFieldDelegate, public ProtocolViewDelegate {
public:
    // Set as the fields' tags; the delegate callbacks tell the fields apart by these values, not
    // by pointer.
    enum Tag { PhoneTag = 1, PassWordTag = 2, ConfirmTag = 3 };

    void viewDidLoad() override;
    void tap();
    void next();

    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    // Stores the tick box state sent by ProtocolView; next does nothing while it is false.
    void isAggreWithProtocol(bool agree) override { m_isAgree = agree; }
    void didSelectedProtocolButton() override;

    bool isAgree() const { return m_isAgree; }
    void setIsAgree(bool agree) { m_isAgree = agree; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }
    const std::shared_ptr<platform::TextField>& phoneTextField() const { return m_phoneTextField; }
    void setPhoneTextField(std::shared_ptr<platform::TextField> field) { m_phoneTextField = std::move(field); }
    const std::shared_ptr<platform::TextField>& passWordField() const { return m_passWordField; }
    void setPassWordField(std::shared_ptr<platform::TextField> field) { m_passWordField = std::move(field); }
    const std::shared_ptr<platform::TextField>& confirmField() const { return m_confirmField; }
    void setConfirmField(std::shared_ptr<platform::TextField> field) { m_confirmField = std::move(field); }

private:
    void moveForm(double offsetY);

    // Starts true, matching the initially ticked box.
    bool m_isAgree { true };
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::TextField> m_phoneTextField;
    std::shared_ptr<platform::TextField> m_passWordField;
    std::shared_ptr<platform::TextField> m_confirmField;
};
