/*
 * Runs the login screen. A scroll view holds the background, the form with the phone and password
 * fields, and the register, login and forget buttons. login checks the input and sends one request
 * at a time. loginFinished stores the login state and number, swaps the window's root for the main
 * tab bar and registers an alias built from the phone number. On small screens the content scrolls
 * up while a field is edited, and a tap anywhere puts it back.
 */
#include "account/LoginViewController.h"

#include "account/ForgetViewController.h"
#include "account/RegisterViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/FirstHttpRequest.h"
#include "support/AppShell.h"
#include "support/FileManager.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"

using namespace platform;

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    double height = screen.height();
    auto weak = weakThis<LoginViewController>();

    m_scrollView = std::make_shared<ScrollView>(view()->bounds());
    m_scrollView->setContentSize({ width, height + 1 });
    m_scrollView->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->tap();
    }));
    view()->addSubview(m_scrollView);

    auto background = std::make_shared<ImageView>(m_scrollView->bounds());
    background->setImage(Image::named(Screen::isSmall() ? "login960" : "login1136"));
    m_scrollView->addSubview(background);

    auto form = std::make_shared<ImageView>(Image::named("login_03"));
    form->setUserInteractionEnabled(true);
    form->setBounds({ 0, 0, 275, 92 });
    // The form sits 40 points above the centre on small screens and 60 points above it on others.
    form->setCenter({ width / 2, height / 2 - (Screen::isSmall() ? 40 : 60) });
    m_scrollView->addSubview(form);
    double formWidth = form->bounds().width();
    double formHeight = form->bounds().height();

    auto makeField = [&](int tag, const char* placeholder, double centreY) {
        auto field = std::make_shared<TextField>();
        field->setTag(tag);
        field->setPlaceholder(placeholder);
        field->setClearButtonMode(TextFieldViewMode::UnlessEditing);
        field->setTextColor(Color::gray(50 / 255.0));
        // In the 275 by 92 form each field is 215 by 46, centred 15 points right of the middle,
        // which leaves 45 points on the left and 15 on the right.
        field->setBounds({ 0, 0, formWidth - 60, formHeight / 2 });
        field->setCenter({ formWidth / 2 + 15, centreY });
        field->setDelegate(sharedThis<LoginViewController>());
        form->addSubview(field);
        return field;
    };
    // The phone field is centred at y 29 inside the form and the password field at y 70.
    m_phoneTextField = makeField(PhoneTag, "请输入手机号", formHeight / 4 + 6);
    m_phoneTextField->setKeyboardType(KeyboardType::NumberPad);
    m_phoneTextField->setReturnKeyType(ReturnKeyType::Next);
    m_passWordField = makeField(PassWordTag, "请输入密码", formHeight * 3 / 4 + 1);
    m_passWordField->setSecureTextEntry(true);

    Rect formFrame = form->frame();
    m_registerBtn = makeButton(RegisterTag, { formFrame.minX(), formFrame.maxY() + 20, 129, 47 }, "login_06");
    m_loginBtn = makeButton(LoginTag, { formFrame.maxX() - 129, formFrame.maxY() + 20, 129, 47 }, "login_08");
    Rect loginFrame = m_loginBtn->frame();
    // The forget link is right-aligned with the login button, 15 points below it.
    m_forgetBtn = makeButton(ForgetTag, { loginFrame.maxX() - 67.5, loginFrame.maxY() + 15, 67.5, 15 }, "login_12");

    if (auto shell = AppShell::shared())
        shell->checkVersion();
}

std::shared_ptr<Button> LoginViewController::makeButton(int tag, const Rect& frame, const char* image)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTag(tag);
    button->setBackgroundImage(Image::named(image));
    auto weak = weakThis<LoginViewController>();
    button->addTarget([weak](Control& sender) {
        if (auto self = weak.lock())
            self->btnClick(sender);
    },
        ControlEvent::TouchUpInside);
    m_scrollView->addSubview(button);
    return button;
}

void LoginViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The bar is hidden each time the screen appears; the forget screen shows it again.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void LoginViewController::btnClick(Control& button)
{
    auto* navigation = navigationController();
    // The tags are distinct, so at most one of these three branches runs. Without a navigation
    // controller, register and forget do nothing.
    if (button.tag() == RegisterTag && navigation)
        navigation->pushViewController(std::make_shared<RegisterViewController>(), true);
    if (button.tag() == LoginTag)
        login();
    if (button.tag() == ForgetTag && navigation)
        navigation->pushViewController(std::make_shared<ForgetViewController>(), true);
}

void LoginViewController::login()
{
    // The overlay lets touches through while the request runs; a second tap must not
    // send the login again.
    if (m_loggingIn)
        return;
    std::string phone = m_phoneTextField->text();
    if (!MyTool::validateMobile(phone)) {
        Flashpane::showSuccess("请输入正确的手机号");
        return;
    }
    if (MyTool::isEmpty(Value(m_passWordField->text()))) {
        Flashpane::showSuccess("请输入密码");
        return;
    }
    Flashpane::showInteraction("加载中", true);
    m_loggingIn = true;
    // The reply is for the number sent now, whatever the field holds when it comes back;
    // the screen stays alive until the reply has been handled.
    auto self = sharedThis<LoginViewController>();
    FirstHttpRequest::requestToLoginWithPhoneNumber(phone, m_passWordField->text(),
        [self, phone](OptionalValue result, std::shared_ptr<LoginInfo> info, std::optional<std::string> registerDate) {
            self->loginFinished(phone, result, info, registerDate);
        });
}

void LoginViewController::loginFinished(const std::string& phone, const OptionalValue& result, const std::shared_ptr<LoginInfo>& info,
    const std::optional<std::string>& registerDate)
{
    m_loggingIn = false;
    // Only 10000 gets past the switch. Every other code shows its error and leaves the screen as
    // it is.
    switch (Values::integerValue(result)) {
    case 10000:
        break;
    case 11001:
        Flashpane::showError("登陆失败,账号不存在");
        return;
    case 11002:
        Flashpane::showError("登陆失败,密码错误");
        return;
    case 11003:
        Flashpane::showError("登陆失败,手机不匹配");
        return;
    default:
        Flashpane::showError("登陆失败,请检查网络");
        return;
    }

    Flashpane::dismiss();
    // A success reply without "info" still brings an (empty) summary, which replaces the
    // stored one: the archive always matches the account that logged in last.
    if (info)
        FileManager::saveObjectWith(*info);
    MyTool::saveObject(Value("YES"), "isLogined");
    MyTool::saveObject(Value(phone), "phoneNumber");
    auto shell = AppShell::shared();
    if (!shell)
        return;
    // The new root lets go of the login flow and this screen with it; the reply's
    // closure still holds the screen for the rest of this call.
    if (auto window = shell->window())
        window->setRootViewController(shell->newMainTabBarController());
    // The alias is built from the number that was sent, not from the field.
    shell->setTagsAliasWith(replaceString(phone), registerDate);
}

void LoginViewController::textFieldDidBeginEditing(TextField& field)
{
    if (!Screen::isSmall())
        return;
    // Only small screens shift: the content scrolls up 50 points for the phone field and 70 for
    // the password field.
    moveForm(field.tag() == PhoneTag ? 50 : 70);
}

void LoginViewController::tap()
{
    view()->endEditing(true);
    // Ending editing and scrolling back to 0 undoes any shift that textFieldDidBeginEditing made.
    moveForm(0);
}

void LoginViewController::moveForm(double offsetY)
{
    // The closure holds the scroll view itself, not the controller.
    auto scrollView = m_scrollView;
    View::animateWithDuration(0.2, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [scrollView, offsetY] {
        scrollView->setContentOffset({ 0, offsetY });
    });
}

std::string LoginViewController::replaceString(const std::string& phone)
{
    std::string alias;
    int index = 0;
    // Each UTF-16 unit of the number gives one digit of the alias, and a unit outside 0 to 9
    // counts as 0. For "138", 1 stays 1, 3 becomes 9 and 8 becomes 2, giving "192".
    for (char16_t unit : Text::toUtf16(phone)) {
        int digit = unit >= u'0' && unit <= u'9' ? unit - u'0' : 0;
        alias += stringWith(digit, index++);
    }
    return alias;
}

std::string LoginViewController::stringWith(int digit, int index)
{
    // The first digit is kept as it is.
    if (index <= 0)
        return std::to_string(digit);
    int position = index % 10;
    // With p the index mod 10, odd indexes shift by (3p + 1) mod 10 and even ones by (7p + 2) mod
    // 10. Index 1 shifts by 4, so 3 becomes 9; index 2 shifts by 6, so 8 becomes 2.
    int shift = index % 2 ? (position * 3 + 1) % 10 : (position * 7 + 2) % 10;
    // 20 keeps the difference positive for any digit from 0 to 9.
    return std::to_string(((digit % 10) - shift + 20) % 10);
}
