/*
 * Runs the first step of a password reset. buttonClick asks the SMS service for a code to the
 * typed number and remembers that number once the send succeeds. next has the service check the
 * typed code, and checkFinished opens ChangePassWordViewController for the remembered number. The
 * code button's title tells whether a countdown still runs, and two flags keep a request from
 * being sent twice while one is out.
 */
#include "account/ForgetViewController.h"

#include "account/ChangePassWordViewController.h"
#include "account/CodeCountdown.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

void ForgetViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    // The login screen hid the bar.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    setTitle("忘记密码");
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    // Screens under 500 points tall get a 40-point next button 10 points below the code field;
    // others get a 50-point button 20 points below it.
    bool smallScreen = screen.height() < 500;
    auto weak = weakThis<ForgetViewController>();

    m_phoneField = std::make_shared<TextField>(Rect { 20, 84, 180, 40 });
    m_phoneField->setPlaceholder("请输入手机号码");
    m_phoneField->setKeyboardType(KeyboardType::NumberPad);
    m_phoneField->setBorderStyle(TextBorderStyle::RoundedRect);
    view()->addSubview(m_phoneField);

    m_messageField = std::make_shared<TextField>(Rect { 20, m_phoneField->frame().maxY() + 10, width - 40, 40 });
    m_messageField->setPlaceholder("请输入短信验证码");
    m_messageField->setBorderStyle(TextBorderStyle::RoundedRect);
    m_messageField->setKeyboardType(KeyboardType::NumberPad);
    view()->addSubview(m_messageField);

    double buttonX = m_phoneField->frame().maxX() + 6;
    // The code button fills the gap from 6 points right of the phone field to the code field's
    // right edge: on a 320-point screen it spans x 206 to 300, 94 points wide.
    m_getButton = CodeCountdown::makeButton({ buttonX, 84, m_messageField->frame().maxX() - buttonX, 40 });
    m_getButton->setTag(GetCodeTag);
    // The weak captures let the screen close even though its buttons still hold these actions.
    m_getButton->addTarget([weak](Control& sender) {
        if (auto self = weak.lock())
            self->buttonClick(sender);
    },
        ControlEvent::TouchUpInside);
    view()->addSubview(m_getButton);

    double codeBottom = m_messageField->frame().maxY();
    Rect nextFrame = smallScreen ? Rect { 20, codeBottom + 10, width - 40, 40 } : Rect { 20, codeBottom + 20, width - 40, 50 };
    auto nextButton = std::make_shared<Button>(ButtonType::System, nextFrame);
    nextButton->setTitle("下一步");
    nextButton->setTitleColor(Color::white());
    nextButton->setFont(Font::systemFont(18));
    nextButton->setBackgroundColor(Color::rgb(251, 129, 10));
    nextButton->setCornerRadius(5);
    nextButton->setClipsToBounds(true);
    nextButton->addTarget([weak](Control&) {
        if (auto self = weak.lock())
            self->next();
    },
        ControlEvent::TouchUpInside);
    view()->addSubview(nextButton);
}

void ForgetViewController::viewWillDisappear(bool animated)
{
    BaseReturnViewController::viewWillDisappear(animated);
    Flashpane::dismiss();
}

void ForgetViewController::buttonClick(Control&)
{
    // A running countdown has replaced CodeCountdown::idleTitle with seconds, so no new code is
    // asked for until it ends.
    if (m_getButton->currentTitle() != CodeCountdown::idleTitle)
        return showAlert("您暂时还不能获取验证码哦");
    std::string phone = m_phoneField->text();
    if (!MyTool::validateMobile(phone))
        return showAlert("您输入的手机号码有误");
    if (m_requestingCode)
        return;
    m_requestingCode = true;
    Flashpane::showInteraction("加载中", true);
    auto weak = weakThis<ForgetViewController>();
    // The number is captured as typed at this tap, so a later edit of the field does not change
    // which number is remembered.
    SmsVerification::shared().getVerificationCode(phone, "86", [weak, phone](const std::optional<ServiceError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_requestingCode = false;
        if (!error)
            self->m_codePhoneNumber = phone;
        // The countdown starts after a failed send too; only the message differs.
        self->startTimer();
        Flashpane::showSuccessInteraction(error ? "发送失败,请检查网络" : "验证码已发送", true);
    });
}

void ForgetViewController::startTimer()
{
    CodeCountdown::start(std::dynamic_pointer_cast<Button>(view()->viewWithTag(GetCodeTag)));
}

void ForgetViewController::next()
{
    // The field is validated again here, but only m_codePhoneNumber goes on to the next screen.
    if (!MyTool::validateMobile(m_phoneField->text()))
        return showAlert("您输入的手机号码有误");
    std::string code = m_messageField->text();
    if (MyTool::isEmpty(Value(code)))
        return showAlert("请输入验证码");
    if (m_checkingCode)
        return;
    m_checkingCode = true;
    auto self = sharedThis<ForgetViewController>();
    // The strong capture keeps the screen alive until checkFinished has run.
    SmsVerification::shared().commitVerificationCode(code, [self](int result) { self->checkFinished(result); });
}

void ForgetViewController::checkFinished(int result)
{
    m_checkingCode = false;
    // A right code without a number it was sent to can only be a stale check; it
    // unlocks nothing.
    if (result != SmsVerification::codeIsRight || m_codePhoneNumber.empty()) {
        Toast::shareInstance()->showToast("短信验证失败");
        return;
    }
    auto change = std::make_shared<ChangePassWordViewController>();
    change->setPhoneString(m_codePhoneNumber);
    if (auto* navigation = navigationController())
        navigation->pushViewController(change, true);
}
