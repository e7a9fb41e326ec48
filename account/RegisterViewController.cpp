/*
 * Lays out the registration form in a scroll view and checks it before handing over to the binding
 * screen. This controller is the delegate of the three fields and of the agreement row, whose tick
 * state lands in m_isAgree. Field callbacks scroll the form up for the lower fields and chain the
 * return key. next validates and pushes BindingViewController with the phone and password.
 */
#include "account/RegisterViewController.h"

#include "account/BindingViewController.h"
#include "account/ProtocolViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/MyTool.h"

using namespace platform;

void RegisterViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    double height = screen.height();
    // Screens under 500 points tall get a shorter form, a smaller field font and slightly shifted
    // field centres.
    bool smallScreen = height < 500;

    // The login screen hid the bar.
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    setTitle("注册账户");
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Matches the agreement row, whose tick box starts ticked.
    m_isAgree = true;

    auto weak = weakThis<RegisterViewController>();
    auto strongSelf = sharedThis<RegisterViewController>();

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, width, height - 64 });
    m_scrollView->setContentSize({ width, height - 63 });
    m_scrollView->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->tap();
    }));
    view()->addSubview(m_scrollView);

    auto reward = std::make_shared<Label>(Rect { width - 280, 10, 250, 40 });
    reward->setTextAlignment(TextAlignment::Right);
    reward->setFont(Font::systemFont(16));
    reward->setTextColor(Color::rgb(0, 119, 216));
    reward->setText("注册成功即可获得3元现金 >>");
    m_scrollView->addSubview(reward);

    auto form = std::make_shared<ImageView>(Image::named("register_01"));
    form->setUserInteractionEnabled(true);
    double formHeight = smallScreen ? 120 : 150;
    // The reward label spans y 10 to 50, so the form starts 5 points below it.
    form->setFrame({ 20, reward->center().y + 25, width - 40, formHeight });
    m_scrollView->addSubview(form);
    double iw = form->bounds().width();
    double ih = form->bounds().height();

    // Captures by reference and runs only inside viewDidLoad, while form, iw, ih and strongSelf
    // are still in scope. Each field is a third of the form's height less 10, centred on its
    // third: with a 150-high form, 40 high at y 30, 78 and 125.
    auto makeField = [&](int tag, const char* placeholder, Point centre, Point smallCentre) {
        auto field = std::make_shared<TextField>();
        field->setTag(tag);
        field->setPlaceholder(placeholder);
        field->setBounds({ 0, 0, iw - 60, ih / 3 - 10 });
        field->setCenter(smallScreen ? smallCentre : centre);
        if (smallScreen)
            field->setFont(Font::systemFont(15));
        field->setDelegate(strongSelf);
        form->addSubview(field);
        return field;
    };
    m_phoneTextField = makeField(PhoneTag, "请输入手机号", { iw / 2 + 25, ih / 6 + 5 }, { iw / 2 + 20, ih / 6 + 3 });
    m_phoneTextField->setReturnKeyType(ReturnKeyType::Next);
    m_phoneTextField->setKeyboardType(KeyboardType::NumberPad);
    m_phoneTextField->setTextColor(Color::gray(50 / 255.0));
    m_passWordField = makeField(PassWordTag, "请输入你的登陆密码", { iw / 2 + 25, ih / 2 + 3 }, { iw / 2 + 20, ih / 2 });
    m_passWordField->setReturnKeyType(ReturnKeyType::Next);
    m_passWordField->setSecureTextEntry(true);
    m_confirmField = makeField(ConfirmTag, "再次确认登陆密码", { iw / 2 + 25, ih * 5 / 6 }, { iw / 2 + 20, ih * 5 / 6 });
    m_confirmField->setSecureTextEntry(true);

    auto nextButton = std::make_shared<Button>(ButtonType::System, Rect { 20, form->frame().maxY() + 20, width - 40, smallScreen ? 40.0 : 50.0 });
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
    m_scrollView->addSubview(nextButton);

    Rect buttonFrame = nextButton->frame();
    auto agreement = ProtocolView::initWithFrame({ buttonFrame.x(), buttonFrame.maxY() + 15, width - 20, 30 });
    agreement->setDelegate(strongSelf);
    m_scrollView->addSubview(agreement);
}

void RegisterViewController::next()
{
    view()->endEditing(true);
    // With the box unticked the tap only closes the keyboard; no alert is shown.
    if (!m_isAgree)
        return;
    // Checks run in order and stop at the first failure with a single alert: phone format, both
    // passwords present, equal, then length. A bad phone number is reported even when the
    // passwords are empty too.
    const std::string& phone = m_phoneTextField->text();
    const std::string& password = m_passWordField->text();
    const std::string& confirmation = m_confirmField->text();
    if (!MyTool::validateMobile(phone))
        return showAlert("请输入正确的手机号");
    if (MyTool::isEmpty(Value(password)) || MyTool::isEmpty(Value(confirmation)))
        return showAlert("请输入密码");
    if (password != confirmation)
        return showAlert("两次输入的密码不一致");
    // Fails at 5 or fewer as counted by Text::length, so 6 is the shortest password accepted.
    if (Text::length(password) <= 5)
        return showAlert("密码不能小于6位");

    auto binding = std::make_shared<BindingViewController>();
    binding->setPhoneString(phone);
    binding->setPassWordString(confirmation);
    if (auto* navigation = navigationController())
        navigation->pushViewController(binding, true);
}

void RegisterViewController::didSelectedProtocolButton()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<ProtocolViewController>(), true);
}

void RegisterViewController::textFieldDidBeginEditing(TextField& field)
{
    // The phone field keeps the form at the top; the password field scrolls it up 30 points and
    // the confirmation field 60.
    moveForm(field.tag() == PhoneTag ? 0 : field.tag() == PassWordTag ? 30 : 60);
}

bool RegisterViewController::textFieldShouldReturn(TextField& field)
{
    // Return moves from phone to password to confirmation and closes the keyboard on the last
    // field.
    if (field.tag() == PhoneTag)
        m_passWordField->becomeFirstResponder();
    else if (field.tag() == PassWordTag)
        m_confirmField->becomeFirstResponder();
    else
        view()->endEditing(true);
    return true;
}

void RegisterViewController::tap()
{
    view()->endEditing(true);
    // Tapping empty space closes the keyboard and scrolls the form back to the top.
    moveForm(0);
}

void RegisterViewController::moveForm(double offsetY)
{
    // The pointer is copied into the animation block so the scroll view outlives it.
    auto scrollView = m_scrollView;
    View::animateWithDuration(0.2, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [scrollView, offsetY] {
        scrollView->setContentOffset({ 0, offsetY });
    });
}
