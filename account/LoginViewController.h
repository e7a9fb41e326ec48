#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "server/LoginInfo.h"
#include "support/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

// The login screen, root of the login flow's navigation stack. It opens registration and
// password reset, and a successful login replaces the whole flow with a new tab shell.
class LoginViewController : public BaseViewController, public platform::TextFieldDelegate {
public:
    enum Tag { PhoneTag = 1, PassWordTag = 2, RegisterTag = 3, LoginTag = 4, ForgetTag = 5 };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void btnClick(platform::Control& button);
    // On a small screen the form lifts so the keyboard leaves the field in sight.
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void tap();

    // The push alias of a phone number: one digit per character, a fixed function of
    // the number alone.
    static std::string replaceString(const std::string& phone);
    static std::string stringWith(int digit, int index);

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }
    const std::shared_ptr<platform::TextField>& phoneTextField() const { return m_phoneTextField; }
    void setPhoneTextField(std::shared_ptr<platform::TextField> field) { m_phoneTextField = std::move(field); }
    const std::shared_ptr<platform::TextField>& passWordField() const { return m_passWordField; }
    void setPassWordField(std::shared_ptr<platform::TextField> field) { m_passWordField = std::move(field); }
    const std::shared_ptr<platform::Button>& registerBtn() const { return m_registerBtn; }
    void setRegisterBtn(std::shared_ptr<platform::Button> button) { m_registerBtn = std::move(button); }
    const std::shared_ptr<platform::Button>& loginBtn() const { return m_loginBtn; }
    void setLoginBtn(std::shared_ptr<platform::Button> button) { m_loginBtn = std::move(button); }
    const std::shared_ptr<platform::Button>& forgetBtn() const { return m_forgetBtn; }
    void setForgetBtn(std::shared_ptr<platform::Button> button) { m_forgetBtn = std::move(button); }

private:
    void login();
    void loginFinished(const std::string& phone, const platform::OptionalValue& result, const std::shared_ptr<LoginInfo>& info,
        const std::optional<std::string>& registerDate);
    std::shared_ptr<platform::Button> makeButton(int tag, const platform::Rect& frame, const char* image);
    void moveForm(double offsetY);

    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::TextField> m_phoneTextField;
    std::shared_ptr<platform::TextField> m_passWordField;
    std::shared_ptr<platform::Button> m_registerBtn;
    std::shared_ptr<platform::Button> m_loginBtn;
    std::shared_ptr<platform::Button> m_forgetBtn;
    // Set while a login request is out, so that a second tap sends nothing.
    bool m_loggingIn { false };
};
