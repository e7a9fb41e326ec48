/*
 * Runs the phone-binding step of registration. It asks the SMS service for a code to
 * m_phoneString, then sends the number, password and typed code to the server, and on success lays
 * an invitation popup over the whole window. Buttons, the popup and every reply reach the
 * controller through weak references, so a closed screen ignores late taps and replies. Each
 * request has its own flag, cleared when its reply is handled, and the code button's title tells
 * whether a CodeCountdown is still running. Both the popup's skip and a successful invitation end
 * on the navigation root.
 */
#include "account/BindingViewController.h"

#include "account/CodeCountdown.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/FirstHttpRequest.h"
#include "support/AppShell.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

namespace {

// Shown through showAlert for reply 10001, where every other failure gets a short toast.
const char* const kDeviceBoundMessage = "为了保障您账号内礼金的安全，每台手机只允许绑定一个Pelmora账号进行登陆。您当前使用的手机被其他账号绑定过。"
                                        "请联系客服QQ：9081726354，向客服MM提供您手机的IMEI号，我们将尽快为您解除原有的绑定关系。";

}

void BindingViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("绑定手机");
    double width = Screen::mainBounds().width();
    auto weak = weakThis<BindingViewController>();
    // Both buttons share this one action, and buttonClick tells them apart by tag. The weak
    // capture keeps the buttons, which the view owns, from keeping the controller alive.
    auto action = [weak](Control& sender) {
        if (auto self = weak.lock())
            self->buttonClick(sender);
    };

    auto phone = std::make_shared<Label>(Rect { 40, 84, 120, 30 });
    phone->setText(m_phoneString);
    view()->addSubview(phone);

    // The button sits 30 points in from the right edge: on a 320-point screen it spans x 200 to
    // 290.
    m_getButton = CodeCountdown::makeButton({ width - 120, 84, 90, 30 });
    m_getButton->setTag(GetCodeTag);
    m_getButton->addTarget(action, ControlEvent::TouchUpInside);
    view()->addSubview(m_getButton);

    m_messageField = std::make_shared<TextField>();
    m_messageField->setBounds({ 0, 0, width - 80, 35 });
    // The field is centred 50 points below the code button's centre, so with the button centred at
    // y 99 the field is centred at y 149.
    m_messageField->setCenter({ width / 2, m_getButton->center().y + 50 });
    m_messageField->setBorderStyle(TextBorderStyle::RoundedRect);
    m_messageField->setKeyboardType(KeyboardType::NumberPad);
    m_messageField->setPlaceholder("请输入短信验证码");
    view()->addSubview(m_messageField);

    auto submit = std::make_shared<Button>(ButtonType::System);
    submit->setTag(SubmitTag);
    submit->setBounds({ 0, 0, width - 80, 40 });
    submit->setCenter({ width / 2, m_messageField->center().y + (Screen::isSmall() ? 55 : 60) });
    submit->setTitle("提交");
    submit->setTitleColor(Color::white());
    submit->setFont(Font::systemFont(18));
    submit->setBackgroundColor(Color::rgb(251, 129, 10));
    submit->setCornerRadius(5);
    submit->addTarget(action, ControlEvent::TouchUpInside);
    view()->addSubview(submit);
}

void BindingViewController::viewWillDisappear(bool animated)
{
    BaseReturnViewController::viewWillDisappear(animated);
    // Removes any loading or result pane this screen left, so it does not stay over the next
    // screen.
    Flashpane::dismiss();
}

void BindingViewController::buttonClick(Control& button)
{
    if (button.tag() == GetCodeTag)
        getCode();
    else if (button.tag() == SubmitTag)
        submit();
}

void BindingViewController::getCode()
{
    // While a countdown runs, the button shows seconds instead of CodeCountdown::idleTitle, so no
    // new code is asked for until it ends.
    if (m_getButton->currentTitle() != CodeCountdown::idleTitle)
        return showAlert("您暂时还不能获取验证码哦");
    // Until the service answers, the title has not changed yet: the flag keeps a second
    // tap from asking for another code.
    if (m_requestingCode)
        return;
    m_requestingCode = true;
    Flashpane::show("加载中");
    auto weak = weakThis<BindingViewController>();
    // The number goes out with country code "86". The countdown starts after either reply and only
    // the message differs. A reply for a closed screen changes nothing.
    SmsVerification::shared().getVerificationCode(m_phoneString, "86", [weak](const std::optional<ServiceError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_requestingCode = false;
        self->startTimer();
        Flashpane::showSuccess(error ? "当前网络不给力呦!" : "验证码已发送");
    });
}

void BindingViewController::startTimer()
{
    // Looks the button up by tag. If the view holds no Button under GetCodeTag, the cast yields
    // null and start does nothing.
    CodeCountdown::start(std::dynamic_pointer_cast<Button>(view()->viewWithTag(GetCodeTag)));
}

void BindingViewController::submit()
{
    std::string code = m_messageField->text();
    // An empty code is refused before the flag check, so it never blocks a later submit.
    if (MyTool::isEmpty(Value(code)))
        return showAlert("请输入验证码");
    view()->endEditing(true);
    if (m_registering)
        return;
    m_registering = true;
    Flashpane::showInteraction("加载中", false);
    auto weak = weakThis<BindingViewController>();
    // The server receives the typed code with "_ios" appended: "4821" is sent as "4821_ios".
    FirstHttpRequest::requestToRegisterWithPhoneNumber(m_phoneString, m_passWordString, code + "_ios", [weak](OptionalValue result) {
        if (auto self = weak.lock())
            self->registerFinished(result);
    });
}

void BindingViewController::registerFinished(const OptionalValue& result)
{
    // The flag is cleared first, so every reply, failures included, allows a new submit.
    m_registering = false;
    Flashpane::dismiss();
    // Only 10000 moves on, to the invitation popup. Codes 10002 to 10004 each get their own toast,
    // and any other code gets the generic one.
    switch (Values::integerValue(result)) {
    case 10000:
        showAlertView();
        break;
    case 10001:
        showAlert(kDeviceBoundMessage);
        break;
    case 10002:
        Toast::shareInstance()->showToast("注册失败,用户已存在");
        break;
    case 10003:
        Toast::shareInstance()->showToast("注册失败,信息缺失");
        break;
    case 10004:
        Toast::shareInstance()->showToast("注册失败,短信验证码错误");
        break;
    default:
        Toast::shareInstance()->showToast("注册失败");
        break;
    }
}

void BindingViewController::showAlertView()
{
    auto shell = AppShell::shared();
    auto window = shell ? shell->window() : nullptr;
    if (!window)
        return;
    Rect screen = Screen::mainBounds();
    double width = screen.width();

    // The dimming layer and popup go on the window rather than on this view, so they also cover
    // the navigation bar.
    m_blackView = std::make_shared<View>(Rect { 0, 0, width, screen.height() });
    m_blackView->setBackgroundColor(Color::gray(80 / 255.0, 0.7));
    window->addSubview(m_blackView);

    m_modifyView = KindModifyView::init();
    // The popup starts centred at y 200 and slides up to y 140 on small screens or y 170
    // otherwise.
    m_modifyView->setCenter({ width / 2, 200 });
    // The popup holds the controller only weakly and reports its button taps to
    // didSelectedButtonWith.
    m_modifyView->setDelegate(weakThis<BindingViewController>());
    window->addSubview(m_modifyView);

    auto popup = m_modifyView;
    double restY = Screen::isSmall() ? 140 : 170;
    View::animateWithDuration(0.35, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::EaseOut), [popup, width, restY] {
        popup->setCenter({ width / 2, restY });
    });
}

void BindingViewController::didSelectedButtonWith(int tag, const std::string& text)
{
    // Skipping drops the popup and returns to the root without sending anything.
    if (tag == KindModifyView::SkipTag) {
        removePopup();
        returnToLogin();
        return;
    }
    // Any tag other than the popup's two buttons is ignored.
    if (tag != KindModifyView::ConfirmTag)
        return;
    if (MyTool::isEmpty(Value(text)))
        return showAlert("邀请码不能为空!");
    // The invitation carries only the phone number and the code typed into the popup.
    if (m_inviting)
        return;
    m_inviting = true;
    auto weak = weakThis<BindingViewController>();
    FirstHttpRequest::requestToInviteWithPhoneNumber(m_phoneString, text, [weak](OptionalValue result) {
        if (auto self = weak.lock())
            self->inviteFinished(result);
    });
}

void BindingViewController::inviteFinished(const OptionalValue& result)
{
    m_inviting = false;
    // No result at all is reported as a network problem, and the popup stays so the code can be
    // sent again.
    if (!result) {
        Flashpane::showError("当前网速网速不给力");
        return;
    }
    switch (Values::integerValue(result)) {
    case 10000: {
        removePopup();
        Flashpane::showSuccess("填写邀请码成功");
        // The flow ends on the login screen whatever the user does in that second.
        popToRootAfter(1);
        break;
    }
    // For 12001 to 12004 and for unknown codes the popup stays open, so another code can be tried.
    case 12001:
        Flashpane::showError("该邀请码已被填写");
        break;
    case 12002:
        Flashpane::showError("无效的邀请码");
        break;
    case 12003:
        Flashpane::showError("不能邀请自己");
        break;
    case 12004:
        Flashpane::showError("对方是你的邀请好友");
        break;
    default:
        break;
    }
}

void BindingViewController::removePopup()
{
    // Both checks cover a call made before showAlertView ran, or after it returned early for lack
    // of a window.
    if (m_blackView)
        m_blackView->removeFromSuperview();
    if (m_modifyView)
        m_modifyView->removeFromSuperview();
}

void BindingViewController::returnToLogin()
{
    // Without a navigation controller the screen stays as it is.
    if (auto* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
