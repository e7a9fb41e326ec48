/*
 * Drives the forgotten-password flow through the test app: a phone number and a code request on
 * the reset screen, the code check that opens the change-password screen, and the submission of
 * the new password to the scripted server. The helpers build each stage on the one before it:
 * codeTyped requests a code and types the one the verification service reports as sent, and
 * openChange then moves on to the change screen. Each case starts a fresh AccountFlow. Service
 * counts are compared as differences from a value read just before the step under test, because
 * setup steps may already have made requests.
 */
#include "account/ChangePassWordViewController.h"
#include "account/ForgetViewController.h"
#include "account/LoginViewController.h"
#include "platform/foundation/Text.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "tests/account/AccountFlow.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace account_testing;
using namespace std::chrono_literals;

namespace {

// Replaces a field's text in three steps. It taps the field to give it the keyboard, presses
// delete once per byte of the current text, then types the new text. The && chain stops at the
// first step that reports failure and returns false. For the ASCII numbers used here, one byte is
// one character.
bool typeInto(AccountFlow& flow, const std::shared_ptr<TextField>& field, const std::string& text)
{
    return flow.app.tap(field) && UIDriver::deleteBackward(static_cast<int>(field->text().size())) && flow.app.type(text);
}

// The reset screen with a code sent to the number and the code typed.
std::shared_ptr<ForgetViewController> codeTyped(AccountFlow& flow, const std::string& phone)
{
    // Failures here are recorded with EXPECT and the flow goes on, so callers still get the screen
    // back and assert on it themselves.
    auto screen = flow.openForget();
    EXPECT_TRUE(screen);
    EXPECT_TRUE(typeInto(flow, screen->phoneField(), phone));
    EXPECT_TRUE(flow.app.tap(screen->getButton()));
    flow.app.advance(2s); // the overlay's text goes away
    // The typed code is the one SmsVerification::shared() reports as sent, so it matches the code
    // sent to this number.
    EXPECT_TRUE(typeInto(flow, screen->messageField(), SmsVerification::shared().sentCode()));
    return screen;
}

std::shared_ptr<ChangePassWordViewController> openChange(AccountFlow& flow, const std::string& phone = "13800138000")
{
    // The reset screen returned by codeTyped is not needed here. Tapping 下一步 checks the code, and
    // the one-second advance lets the move to the change screen finish before the top screen is
    // read.
    codeTyped(flow, phone);
    EXPECT_TRUE(flow.app.tapText("下一步"));
    flow.app.advance(1s);
    return flow.app.topScreenAs<ChangePassWordViewController>();
}

}

// The countdown guard comes before the number test; a failed request still counts down.
TEST(Reset, GettingTheCode)
{
    // counting rows first start a countdown with a successful request. fails rows script a service
    // error for the next request. An empty alert marks the rows whose request is expected to go
    // out, and a null overlay means no overlay text is checked.
    static const struct {
        const char* name;
        const char* phone;
        bool counting;
        bool fails;
        const char* alert;
        const char* overlay;
    } cases[] = {
        { "ten digits", "1380013800", false, false, "您输入的手机号码有误", nullptr },
        { "counting, bad number", "1380013800", true, false, "您暂时还不能获取验证码哦", nullptr },
        { "sent", "13800138000", false, false, "", "验证码已发送" },
        { "service failed", "13800138000", false, true, "", "发送失败,请检查网络" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto screen = flow.openForget();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "忘记密码");
        // Starting a countdown with a valid number and then typing a bad one shows which guard
        // comes first: the row expects the countdown alert, not the number alert.
        if (row.counting) {
            ASSERT_TRUE(typeInto(flow, screen->phoneField(), "13800138000"));
            ASSERT_TRUE(flow.app.tap(screen->getButton()));
            flow.app.advance(2s);
        }
        // The error is set after any countdown setup, so it applies to the request under test and
        // not to the setup request.
        if (row.fails)
            SmsVerification::shared().setNextCodeRequestError(ServiceError { 1, "network" });
        // Read after the setup request, so only the taps below are counted.
        int before = AccountFlow::codeRequests();
        ASSERT_TRUE(typeInto(flow, screen->phoneField(), row.phone));

        // A quick second tap, before the service has answered, asks for nothing more.
        bool sent = *row.alert == '\0';
        // Both taps happen before runUntilIdle, so the service has not answered when the second
        // one lands. Only rows expected to send tap twice; rows stopped by an alert tap once.
        ASSERT_TRUE(UIDriver::tap(screen->getButton()));
        if (sent) {
            ASSERT_TRUE(UIDriver::tap(screen->getButton()));
        }
        flow.app.runUntilIdle();

        // Rows stopped by an alert send nothing. Sending rows send exactly one request despite the
        // double tap.
        EXPECT_EQ(AccountFlow::codeRequests() - before, sent ? 1 : 0);
        EXPECT_EQ(flow.alertMessage(), row.alert);
        if (row.overlay) {
            EXPECT_EQ(flow.app.overlayText(), row.overlay);
            // Both overlay rows show 59秒, including the failed request, so the countdown starts
            // whether or not the service succeeds.
            EXPECT_EQ(screen->getButton()->currentTitle(), "59秒");
            // The last getVerificationCode entry in the service log carries the number typed for
            // this row.
            EXPECT_EQ(SmsVerification::shared().log().last("getVerificationCode")->arguments["phoneNumber"], row.phone);
        }
    }
}

// The countdown's alert takes the keyboard: digits typed while it is up reach neither
// the phone field behind it nor the next code request, and once it is gone the field has
// the keys again.
TEST(Reset, KeysTypedUnderTheCountdownAlertGoNowhere)
{
    AccountFlow flow;
    auto screen = flow.openForget();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(typeInto(flow, screen->phoneField(), "13800138000"));
    ASSERT_TRUE(flow.app.tap(screen->getButton()));
    flow.app.advance(2s);
    // A second tap during the countdown raises the countdown alert, while the phone field stays
    // first responder behind it.
    ASSERT_TRUE(flow.app.tap(screen->getButton()));
    ASSERT_EQ(flow.alertMessage(), "您暂时还不能获取验证码哦");
    ASSERT_TRUE(screen->phoneField()->isFirstResponder());

    // While the alert is up, typing, deleting and Return all report failure, and the field keeps
    // its text.
    EXPECT_FALSE(flow.app.type("111111"));
    EXPECT_FALSE(UIDriver::deleteBackward(2));
    EXPECT_FALSE(flow.app.pressReturn());
    EXPECT_EQ(screen->phoneField()->text(), "13800138000");

    // Dismissing the alert hands the keyboard back. One delete and a typed 1 then turn 13800138000
    // into 13800138001.
    ASSERT_TRUE(flow.app.tapText("确定"));
    EXPECT_EQ(flow.alertMessage(), "");
    EXPECT_TRUE(screen->phoneField()->isFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    ASSERT_TRUE(UIDriver::deleteBackward());
    ASSERT_TRUE(flow.app.type("1"));
    EXPECT_EQ(screen->phoneField()->text(), "13800138001");

    // After the countdown the next request goes out for the number as typed.
    flow.app.advance(60s);
    // Read after the countdown's time has passed, so only the request below is counted.
    int before = AccountFlow::codeRequests();
    ASSERT_TRUE(flow.app.tap(screen->getButton()));
    flow.app.runUntilIdle();
    EXPECT_EQ(flow.alertMessage(), "");
    EXPECT_EQ(AccountFlow::codeRequests() - before, 1);
    // The request carries the edited number, which shows the keys typed under the alert never
    // reached the field.
    EXPECT_EQ(SmsVerification::shared().log().last("getVerificationCode")->arguments["phoneNumber"], "13800138001");
}

TEST(Reset, CheckingTheCode)
{
    // A non-empty alert means the screen stopped the row before any check. A non-null toast means
    // the check ran and was refused.
    static const struct {
        const char* name;
        const char* phone;
        const char* code; // nullptr: the code that was sent
        const char* alert;
        const char* toast;
    } cases[] = {
        { "bad number", "138", "1234", "您输入的手机号码有误", nullptr },
        { "no code", "13800138000", " ", "请输入验证码", nullptr },
        { "wrong code", "13800138000", "99999", "", "短信验证失败" },
        { "right code", "13800138000", nullptr, "", nullptr },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto screen = flow.openForget();
        // A code is requested for a valid number first, so there is a code to check. The phone
        // field is then retyped with the row's number.
        ASSERT_TRUE(typeInto(flow, screen->phoneField(), "13800138000"));
        ASSERT_TRUE(flow.app.tap(screen->getButton()));
        flow.app.advance(2s);
        ASSERT_TRUE(typeInto(flow, screen->phoneField(), row.phone));
        // The no code row types a single space, and the screen stops it with an alert before any
        // check is made.
        ASSERT_TRUE(typeInto(flow, screen->messageField(), row.code ? row.code : SmsVerification::shared().sentCode()));
        // Checks already logged by earlier steps are subtracted below.
        int checks = SmsVerification::shared().log().count("commitVerificationCode");

        // No overlay covers the screen while the check runs.
        bool checked = *row.alert == '\0';
        auto next = UIDriver::findButtonWithTitle(screen->view(), "下一步");
        ASSERT_TRUE(UIDriver::tap(next));
        // Only rows that reach the service tap twice, and exactly one commitVerificationCode is
        // expected for each of them.
        if (checked) {
            ASSERT_TRUE(UIDriver::tap(next));
        }
        flow.app.runUntilIdle();
        // The extra second lets the move to the change screen complete after a successful check.
        flow.app.advance(1s);

        EXPECT_EQ(SmsVerification::shared().log().count("commitVerificationCode") - checks, checked ? 1 : 0);
        EXPECT_EQ(flow.alertMessage(), row.alert);
        EXPECT_EQ(flow.app.toastText(), row.toast ? std::optional<std::string>(row.toast) : std::nullopt);
        auto change = flow.app.topScreenAs<ChangePassWordViewController>();
        // Only the right code row opens the change screen, since it is the only checked row
        // without a toast.
        EXPECT_EQ(static_cast<bool>(change), checked && !row.toast);
        if (change) {
            // The change screen carries the number the code was requested for.
            EXPECT_EQ(change->phoneString(), "13800138000");
            EXPECT_EQ(change->title(), "修改密码");
        }
    }
}

// The service checks a code against the number it was sent to; that number is the one
// whose password changes, not one typed afterwards.
TEST(Reset, ChangesThePasswordOfTheNumberWhoseCodeWasChecked)
{
    AccountFlow flow;
    auto screen = codeTyped(flow, "13800138000");
    // Retyping the phone field after the code is typed must not change which account gets the new
    // password.
    ASSERT_TRUE(typeInto(flow, screen->phoneField(), "13900139000"));
    ASSERT_TRUE(flow.app.tapText("下一步"));
    flow.app.advance(1s);
    auto change = flow.app.topScreenAs<ChangePassWordViewController>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->phoneString(), "13800138000");

    // Scripted before submitting, so the modifyPassword request gets a success reply.
    flow.server.replyToAction("modifyPassword", AccountFlow::json(R"({"result":10000})"));
    ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::NewPassWordTag, "newpass1", change->view()));
    ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::ConfirmTag, "newpass1", change->view()));
    ASSERT_TRUE(flow.app.tapText("提交"));
    auto sent = flow.requestsTo("modifyPassword");
    ASSERT_EQ(sent.size(), 1u);
    // The request's account is the number the code was sent to, not 13900139000.
    EXPECT_EQ(sent[0].form().at("account"), "13800138000");
    EXPECT_EQ(sent[0].form().at("newPassword"), "newpass1");
}

// The first failing check alone shows; the texts are compared before the length.
TEST(Reset, NewPasswordChecks)
{
    static const struct {
        const char* password;
        const char* confirmation;
        const char* message;
    } cases[] = {
        { "", "", "请输入登陆密码" },
        { "abcdef", "", "请输入确认密码" },
        { "abcde", "abcdf", "两次输入密码不一致" },
        { "abcde", "abcde", "密码不能低于6位" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.password) + " / " + row.confirmation);
        AccountFlow flow;
        auto change = openChange(flow);
        ASSERT_TRUE(change);
        // An empty string leaves the field untouched rather than typing into it.
        if (*row.password) {
            ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::NewPassWordTag, row.password, change->view()));
        }
        if (*row.confirmation) {
            ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::ConfirmTag, row.confirmation, change->view()));
        }
        // Each message appears in the overlay, and no row sends a modifyPassword request.
        ASSERT_TRUE(flow.app.tapText("提交"));
        EXPECT_EQ(flow.app.overlayText(), row.message);
        EXPECT_TRUE(flow.requestsTo("modifyPassword").empty());
    }
}

// A success returns to the login screen exactly one second later; failures stay. The
// new password is masked like every other.
TEST(Reset, EachChangeResult)
{
    // returns is set only for result 10000. A network failure shows the same toast as an
    // unrecognised result such as 15001.
    static const struct {
        const char* name;
        ScriptedReply reply;
        const char* toast;
        bool returns;
    } cases[] = {
        { "10000", AccountFlow::json(R"({"result":10000})"), "已成功修改密码", true },
        { "15002", AccountFlow::json(R"({"result":15002})"), "新密码格式错误", false },
        { "other", AccountFlow::json(R"({"result":15001})"), "修改失败,当前网络不给力呦!", false },
        { "network failure", AccountFlow::failure(), "修改失败,当前网络不给力呦!", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto change = openChange(flow);
        ASSERT_TRUE(change);
        flow.server.replyToAction("modifyPassword", row.reply);
        ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::NewPassWordTag, "newpass1", change->view()));
        ASSERT_TRUE(flow.app.typeInto(ChangePassWordViewController::ConfirmTag, "newpass1", change->view()));
        // The fields tagged 1 and 2 both mask their text, and the new password appears in no text
        // on screen.
        for (int tag : { 1, 2 })
            EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(change->view()->viewWithTag(tag))->isSecureTextEntry());
        for (const auto& text : flow.app.textsOnScreen())
            EXPECT_FALSE(Text::contains(text, "newpass1")) << text;

        // The loading box covers the window while the change is out.
        auto submit = UIDriver::findButtonWithTitle(change->view(), "提交");
        // The first tap submits. The second reports failure because the loading box is over the
        // button, so exactly one request is sent.
        ASSERT_TRUE(UIDriver::tap(submit));
        EXPECT_FALSE(UIDriver::tap(submit));
        flow.app.runUntilIdle();

        EXPECT_EQ(flow.requestsTo("modifyPassword").size(), 1u);
        EXPECT_EQ(flow.app.toastText(), row.toast);
        // Checks the one-second delay at both edges: the change screen is still on top at 999 ms,
        // and on success it has gone back to login at 1000 ms.
        flow.app.advance(999ms);
        EXPECT_EQ(flow.app.topScreen(), change);
        flow.app.advance(1ms);
        if (row.returns) {
            EXPECT_TRUE(flow.loginScreen());
        } else {
            EXPECT_EQ(flow.app.topScreen(), change);
        }
    }
}
