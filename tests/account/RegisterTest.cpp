#include "account/BindingViewController.h"
#include "account/LoginViewController.h"
#include "account/ProtocolViewController.h"
#include "account/RegisterViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingPainter.h"
#include "support/MyClickButton.h"
#include "tests/account/AccountFlow.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace account_testing;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<RegisterViewController> openRegister(AccountFlow& flow)
{
    EXPECT_TRUE(flow.app.tapTag(LoginViewController::RegisterTag));
    flow.app.advance(1s);
    return flow.app.topScreenAs<RegisterViewController>();
}

void fill(AccountFlow& flow, const std::string& phone, const std::string& password, const std::string& confirmation)
{
    for (auto [tag, text] : { std::pair { 1, phone }, { 2, password }, { 3, confirmation } }) {
        if (!text.empty()) {
            EXPECT_TRUE(flow.app.typeInto(tag, text));
        }
    }
}

// Where the form's picture stands on screen now: its top edge in the window.
std::optional<double> formTopOnScreen(AccountFlow& flow)
{
    RecordingPainter painter;
    painter.record(*flow.app.window());
    for (const auto& entry : painter.entries())
        if (entry.kind == PaintEntry::Kind::Image && entry.imageName == "register_01" && entry.isVisible())
            return entry.rect.y();
    return std::nullopt;
}

}

// The first failing check alone is reported; the password is tested before the
// confirmation, and a mismatch before the length.
TEST(Register, FormChecksComeInOrder)
{
    static const struct {
        const char* phone;
        const char* password;
        const char* confirmation;
        const char* alert;
    } cases[] = {
        { "1380013800", "", "", "请输入正确的手机号" },
        { "13800138000", "", "", "请输入密码" },
        { "13800138000", "abcdef", "", "请输入密码" },
        { "13800138000", "", "abcdef", "请输入密码" },
        { "13800138000", "abcdef", "abcdeg", "两次输入的密码不一致" },
        { "13800138000", "abcde", "abcdf", "两次输入的密码不一致" },
        { "13800138000", "abcde", "abcde", "密码不能小于6位" },
        { "13800138000", "密码密码密", "密码密码密", "密码不能小于6位" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.phone) + " / " + row.password + " / " + row.confirmation);
        AccountFlow flow;
        openRegister(flow);
        fill(flow, row.phone, row.password, row.confirmation);
        ASSERT_TRUE(flow.app.tapText("下一步"));
        EXPECT_EQ(flow.alertMessage(), row.alert);
        EXPECT_EQ(flow.app.alertsShown().size(), 1u);
        EXPECT_TRUE(flow.app.topScreenAs<RegisterViewController>());
    }
}

// An unticked box makes "下一步" do nothing at all; ticked again, the form goes on with
// the number and the password.
TEST(Register, AgreementBoxGatesTheNextStep)
{
    AccountFlow flow;
    auto form = openRegister(flow);
    ASSERT_TRUE(form);
    fill(flow, "13800138000", "abcdef", "abcdef");
    auto tick = findView<MyClickButton>(form->view());
    ASSERT_TRUE(tick);
    EXPECT_TRUE(tick->isClicked());

    ASSERT_TRUE(flow.app.tap(tick));
    EXPECT_FALSE(tick->isClicked());
    EXPECT_FALSE(form->isAgree());
    ASSERT_TRUE(flow.app.tapText("下一步"));
    flow.app.advance(1s);
    EXPECT_TRUE(flow.app.alertsShown().empty());
    EXPECT_EQ(flow.app.topScreen(), form);

    ASSERT_TRUE(flow.app.tap(tick));
    EXPECT_TRUE(form->isAgree());
    ASSERT_TRUE(flow.app.tapText("下一步"));
    flow.app.advance(1s);
    auto binding = flow.app.topScreenAs<BindingViewController>();
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->phoneString(), "13800138000");
    EXPECT_EQ(binding->passWordString(), "abcdef");
    EXPECT_EQ(binding->title(), "绑定手机");
}

// Password fields mask what is typed: the text never reaches the screen.
TEST(Register, PasswordsNeverShowOnScreen)
{
    AccountFlow flow;
    auto expectHidden = [&flow] {
        for (const auto& text : flow.app.textsOnScreen())
            EXPECT_FALSE(Text::contains(text, "hunter22")) << text;
    };
    auto login = flow.loginScreen();
    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PassWordTag, "hunter22"));
    EXPECT_TRUE(login->passWordField()->isSecureTextEntry());
    expectHidden();

    auto form = openRegister(flow);
    fill(flow, "", "hunter22", "hunter22");
    EXPECT_TRUE(form->passWordField()->isSecureTextEntry());
    EXPECT_TRUE(form->confirmField()->isSecureTextEntry());
    expectHidden();
}

// The agreement opens from the link; its page is taller where the text wraps more.
TEST(Register, AgreementPage)
{
    static const struct {
        Size screen;
        double contentHeight;
        double labelHeight;
    } cases[] = {
        { TestApp::screen480, 6480, 6480 },
        { TestApp::screen568, 6480, 6480 },
        { TestApp::screen667, 5550, 5500 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        AccountFlow flow(row.screen);
        openRegister(flow);
        ASSERT_TRUE(flow.app.tapText("<<Pelmora用户服务协议>>"));
        flow.app.advance(1s);
        auto page = flow.app.topScreenAs<ProtocolViewController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "用户协议");
        EXPECT_EQ(page->scrollView()->contentSize().height, row.contentHeight);
        auto label = findView<Label>(page->scrollView());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->bounds().height(), row.labelHeight);
        EXPECT_TRUE(Text::hasPrefix(label->text(), "欢迎您使用Pelmora"));
        EXPECT_TRUE(Text::contains(label->text(), "第十章 其他"));
        EXPECT_EQ(label->text(), ProtocolViewController::agreementText());
    }
}

// Return goes from the number to the password, then to the confirmation, then puts the
// keyboard away; the form rises with each field begun (30 and 60 points for the two
// passwords) on every screen, and a tap beside the fields lets it down again.
TEST(Register, ReturnWalksTheFieldsAndTheFormRisesWithThem)
{
    for (Size screen : { TestApp::screen480, TestApp::screen568, TestApp::screen667 }) {
        SCOPED_TRACE(screen.height);
        AccountFlow flow(screen);
        auto form = openRegister(flow);
        ASSERT_TRUE(form);
        auto resting = formTopOnScreen(flow);
        ASSERT_TRUE(resting);
        auto lift = [&] {
            flow.app.advance(200ms);
            auto top = formTopOnScreen(flow);
            return top ? *resting - *top : -1.0;
        };

        ASSERT_TRUE(flow.app.typeInto(RegisterViewController::PhoneTag, "13800138000"));
        EXPECT_EQ(lift(), 0);
        ASSERT_TRUE(flow.app.pressReturn());
        EXPECT_TRUE(form->passWordField()->isFirstResponder());
        EXPECT_EQ(lift(), 30);
        ASSERT_TRUE(flow.app.type("abcdef"));
        ASSERT_TRUE(flow.app.pressReturn());
        EXPECT_TRUE(form->confirmField()->isFirstResponder());
        EXPECT_EQ(lift(), 60);
        ASSERT_TRUE(flow.app.type("abcdeg"));
        ASSERT_TRUE(flow.app.pressReturn());
        EXPECT_FALSE(form->confirmField()->isFirstResponder());
        // Each text went where the user saw the caret.
        EXPECT_EQ(form->phoneTextField()->text(), "13800138000");
        EXPECT_EQ(form->passWordField()->text(), "abcdef");
        EXPECT_EQ(form->confirmField()->text(), "abcdeg");

        ASSERT_TRUE(flow.app.tapTag(RegisterViewController::PassWordTag));
        EXPECT_EQ(lift(), 30);
        ASSERT_TRUE(flow.app.tapPoint({ 8, screen.height - 20 })); // the scroll area below the form
        EXPECT_EQ(lift(), 0);
        EXPECT_FALSE(form->passWordField()->isFirstResponder());
    }
}
