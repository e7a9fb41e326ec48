/*
 * Builds the new-password form and sends the confirmed password for m_phoneString to the server.
 * No member keeps the two fields, so submit finds them again by tag. submit validates locally and
 * sends one request at a time. changeFinished reports the reply and, on success, returns to the
 * navigation root after a second.
 */
#include "account/ChangePassWordViewController.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "server/FirstHttpRequest.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

void ChangePassWordViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("修改密码");
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    // Screens under 500 points tall get a 40-point submit button at y 184, and taller ones a
    // 50-point button at y 194.
    bool smallScreen = screen.height() < 500;

    // Captures by reference and is only called inside viewDidLoad, while width is still in scope.
    auto addField = [&](int tag, const char* placeholder, double centreY) {
        auto field = std::make_shared<TextField>();
        field->setTag(tag);
        field->setBounds({ 0, 0, width - 40, 40 });
        field->setCenter({ width / 2, centreY });
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setPlaceholder(placeholder);
        // A password is never shown on screen.
        field->setSecureTextEntry(true);
        view()->addSubview(field);
    };
    addField(NewPassWordTag, "请输入新的登录密码", 104);
    addField(ConfirmTag, "再次确认登录密码", 154);

    auto submitButton = std::make_shared<Button>(ButtonType::System, smallScreen ? Rect { 20, 184, width - 40, 40 } : Rect { 20, 194, width - 40, 50 });
    submitButton->setTitle("提交");
    submitButton->setTitleColor(Color::white());
    submitButton->setFont(Font::systemFont(18));
    submitButton->setBackgroundColor(Color::rgb(251, 129, 10));
    submitButton->setCornerRadius(5);
    submitButton->setClipsToBounds(true);
    auto weak = weakThis<ChangePassWordViewController>();
    submitButton->addTarget([weak](Control&) {
        if (auto self = weak.lock())
            self->submit();
    },
        ControlEvent::TouchUpInside);
    view()->addSubview(submitButton);
}

void ChangePassWordViewController::submit()
{
    auto newField = std::dynamic_pointer_cast<TextField>(view()->viewWithTag(NewPassWordTag));
    auto confirmField = std::dynamic_pointer_cast<TextField>(view()->viewWithTag(ConfirmTag));
    // If either field is missing or is not a TextField, the tap does nothing.
    if (!newField || !confirmField)
        return;
    const std::string& password = newField->text();
    const std::string& confirmation = confirmField->text();
    if (MyTool::isEmpty(Value(password)))
        return Flashpane::showSuccess("请输入登陆密码");
    if (MyTool::isEmpty(Value(confirmation)))
        return Flashpane::showSuccess("请输入确认密码");
    if (password != confirmation)
        return Flashpane::showSuccess("两次输入密码不一致");
    // The checks run in order: empty password, empty confirmation, mismatch, then length. A length
    // of 5 is refused and 6 is accepted, as measured by Text::length rather than by the byte count
    // of the std::string.
    if (Text::length(confirmation) <= 5)
        return Flashpane::showSuccess("密码不能低于6位");
    if (m_submitting)
        return;
    m_submitting = true;
    Toast::shareInstance()->showLoadingView("加载中");
    // The strong capture keeps the screen alive until the reply has been handled.
    auto self = sharedThis<ChangePassWordViewController>();
    FirstHttpRequest::requestToChangePassWordWithPhoneNumber(m_phoneString, confirmation, [self](OptionalValue result) {
        self->changeFinished(result);
    });
}

void ChangePassWordViewController::changeFinished(const OptionalValue& result)
{
    Toast::shareInstance()->hideLoadingVeiw();
    // After a success the screen is on its way out: the flag stays set.
    m_submitting = Values::integerValue(result) == 10000;
    // 15002 gets its own toast, and every other code gets the network message.
    switch (Values::integerValue(result)) {
    case 10000: {
        Toast::shareInstance()->showToast("已成功修改密码");
        popToRootAfter(1);
        break;
    }
    case 15002:
        Toast::shareInstance()->showToast("新密码格式错误");
        break;
    default:
        Toast::shareInstance()->showToast("修改失败,当前网络不给力呦!");
        break;
    }
}
