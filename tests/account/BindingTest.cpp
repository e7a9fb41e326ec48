#include "account/BindingViewController.h"
#include "account/KindModifyView.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/MainTabBarController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TabBar.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/UIDriver.h"
#include "support/MyTool.h"
#include "tests/account/AccountFlow.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace account_testing;
using namespace std::chrono_literals;

namespace {

std::string buttonTitle(const std::shared_ptr<BindingViewController>& screen) { return screen->getButton()->currentTitle(); }

// The registration answered 10000 and the invitation popup is up.
std::shared_ptr<KindModifyView> registered(AccountFlow& flow, const std::shared_ptr<BindingViewController>& screen)
{
    flow.server.replyToAction("register", AccountFlow::json(R"({"result":10000})"));
    EXPECT_TRUE(flow.app.tap(screen->messageField()));
    EXPECT_TRUE(flow.app.type("1234"));
    EXPECT_TRUE(flow.app.tapTag(BindingViewController::SubmitTag, screen->view()));
    flow.app.advance(1s); // the popup's slide
    return screen->modifyView();
}

}

// The code button counts down from 59 at once to 1 at 58 seconds and is ready again at
// 59; while it counts, a tap asks for nothing. A failed request still starts it.
TEST(Binding, CodeCountdown)
{
    static const struct {
        bool fails;
        const char* overlay;
    } cases[] = {
        { false, "验证码已发送" },
        { true, "当前网络不给力呦!" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.overlay);
        AccountFlow flow;
        auto screen = flow.openBinding("13800138000");
        ASSERT_TRUE(screen);
        if (row.fails)
            SmsVerification::shared().setNextCodeRequestError(ServiceError { 1, "network" });

        // A quick second tap, before the service has answered, asks for nothing more.
        ASSERT_TRUE(UIDriver::tap(screen->getButton()));
        ASSERT_TRUE(UIDriver::tap(screen->getButton()));
        flow.app.runUntilIdle();
        EXPECT_EQ(AccountFlow::codeRequests(), 1);
        auto call = SmsVerification::shared().log().last("getVerificationCode");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->arguments["phoneNumber"], "13800138000");
        EXPECT_EQ(call->arguments["zone"], "86");
        EXPECT_EQ(flow.app.overlayText(), row.overlay);
        EXPECT_EQ(buttonTitle(screen), "59秒");

        flow.app.advance(58s);
        EXPECT_EQ(buttonTitle(screen), "1秒");
        ASSERT_TRUE(flow.app.tap(screen->getButton()));
        EXPECT_EQ(flow.alertMessage(), "您暂时还不能获取验证码哦");
        EXPECT_TRUE(flow.app.tapAlertButton("确定"));
        EXPECT_EQ(AccountFlow::codeRequests(), 1);

        flow.app.advance(1s);
        EXPECT_EQ(buttonTitle(screen), "获取验证码");
        ASSERT_TRUE(flow.app.tap(screen->getButton()));
        EXPECT_EQ(AccountFlow::codeRequests(), 2);
    }
}

// Leaving the screen does not stop the countdown: it keeps its button to the end and
// lets it go then.
TEST(Binding, CountdownOutlivesTheScreen)
{
    AccountFlow flow;
    std::weak_ptr<Button> button;
    {
        auto screen = flow.openBinding();
        ASSERT_TRUE(screen);
        button = screen->getButton();
        ASSERT_TRUE(flow.app.tap(screen->getButton()));
    }
    ASSERT_TRUE(flow.tapBack()); // one second, with the pop's animation
    ASSERT_TRUE(flow.app.topScreenAs<RegisterViewController>());

    flow.app.advance(29s);
    auto shown = button.lock();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->currentTitle(), "29秒");
    flow.app.advance(28s);
    EXPECT_EQ(shown->currentTitle(), "1秒");
    shown.reset();
    flow.app.advance(1s);
    EXPECT_TRUE(button.expired());
}

// Each registration result; every failure keeps the screen and the typed code.
TEST(Binding, EachRegistrationResult)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
        const char* alert;
        const char* toast;
        bool popup;
    } cases[] = {
        { "10000", AccountFlow::json(R"({"result":10000})"), "", nullptr, true },
        { "10001", AccountFlow::json(R"({"result":10001})"),
            "为了保障您账号内礼金的安全，每台手机只允许绑定一个Pelmora账号进行登陆。您当前使用的手机被其他账号绑定过。请联系客服QQ：9081726354，向客服MM提供您手机的IMEI号，我们将尽快为您解除原有的绑定关系。",
            nullptr, false },
        { "10002", AccountFlow::json(R"({"result":10002})"), "", "注册失败,用户已存在", false },
        { "10003 as text", AccountFlow::json(R"({"result":"10003"})"), "", "注册失败,信息缺失", false },
        { "10004", AccountFlow::json(R"({"result":10004})"), "", "注册失败,短信验证码错误", false },
        { "other", AccountFlow::json(R"({"result":1})"), "", "注册失败", false },
        { "network failure", AccountFlow::failure(), "", "注册失败", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto screen = flow.openBinding("13800138000", "abcdef");
        ASSERT_TRUE(screen);
        flow.server.replyToAction("register", row.reply);
        ASSERT_TRUE(flow.app.tap(screen->messageField()));
        ASSERT_TRUE(flow.app.type("1234"));

        // The overlay blocks touches while the registration is out: the second tap
        // does not get through.
        ASSERT_TRUE(UIDriver::tap(*flow.app.viewWithTag(BindingViewController::SubmitTag, screen->view())));
        EXPECT_FALSE(UIDriver::tap(*flow.app.viewWithTag(BindingViewController::SubmitTag, screen->view())));
        flow.app.runUntilIdle();

        auto sent = flow.requestsTo("register");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].form().at("account"), "13800138000");
        EXPECT_EQ(sent[0].form().at("password"), "abcdef");
        EXPECT_EQ(sent[0].form().at("code"), "1234_ios");
        EXPECT_EQ(flow.alertMessage(), row.alert);
        EXPECT_EQ(flow.app.toastText(), row.toast ? std::optional<std::string>(row.toast) : std::nullopt);
        EXPECT_EQ(static_cast<bool>(screen->modifyView()), row.popup);
        EXPECT_EQ(flow.app.topScreen(), screen);
        EXPECT_EQ(screen->messageField()->text(), "1234");
        EXPECT_FALSE(MyTool::getObjectForKey("isLogined"));
    }
}

TEST(Binding, EmptyCodeSendsNothing)
{
    AccountFlow flow;
    auto screen = flow.openBinding();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(flow.app.tapTag(BindingViewController::SubmitTag, screen->view()));
    EXPECT_EQ(flow.alertMessage(), "请输入验证码");
    EXPECT_TRUE(flow.requestsTo("register").empty());
}

// The popup slides up to rest below the bar, higher on a small screen.
TEST(Binding, InvitationPopupPlacement)
{
    static const struct {
        Size screen;
        double restY;
    } cases[] = {
        { TestApp::screen480, 140 },
        { TestApp::screen568, 170 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        AccountFlow flow(row.screen);
        auto screen = flow.openBinding();
        auto popup = registered(flow, screen);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->center().y, row.restY);
        EXPECT_EQ(popup->window(), flow.app.window().get());
        // The dimming layer takes the touches meant for the screen below.
        EXPECT_FALSE(flow.app.tapTag(BindingViewController::SubmitTag, screen->view()));
    }
}

// "跳过" returns to the login screen at once; an accepted code after exactly one second;
// every other answer keeps the popup open.
TEST(Binding, InvitationPopupPaths)
{
    static const struct {
        const char* name;
        const char* code;
        std::optional<ScriptedReply> reply;
        int tag;
        const char* alert;
        const char* overlay;
        bool stays;
    } cases[] = {
        { "skip", "", std::nullopt, KindModifyView::SkipTag, "", nullptr, false },
        { "blank code", "  ", std::nullopt, KindModifyView::ConfirmTag, "邀请码不能为空!", nullptr, true },
        { "accepted", "K8", AccountFlow::json(R"({"result":10000})"), KindModifyView::ConfirmTag, "", "填写邀请码成功", false },
        { "12001", "K8", AccountFlow::json(R"({"result":12001})"), KindModifyView::ConfirmTag, "", "该邀请码已被填写", true },
        { "12002", "K8", AccountFlow::json(R"({"result":12002})"), KindModifyView::ConfirmTag, "", "无效的邀请码", true },
        { "12003", "K8", AccountFlow::json(R"({"result":"12003"})"), KindModifyView::ConfirmTag, "", "不能邀请自己", true },
        { "12004", "K8", AccountFlow::json(R"({"result":12004})"), KindModifyView::ConfirmTag, "", "对方是你的邀请好友", true },
        { "other code", "K8", AccountFlow::json(R"({"result":5})"), KindModifyView::ConfirmTag, "", nullptr, true },
        { "network failure", "K8", AccountFlow::failure(), KindModifyView::ConfirmTag, "", "当前网速网速不给力", true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto screen = flow.openBinding("13800138000");
        auto popup = registered(flow, screen);
        ASSERT_TRUE(popup);
        if (row.reply)
            flow.server.replyToAction("invite", *row.reply);
        if (*row.code) {
            ASSERT_TRUE(flow.app.tap(popup->textField()));
            ASSERT_TRUE(flow.app.type(row.code));
        }

        // No overlay covers the popup while the code is out: a quick second tap must
        // not send it again.
        ASSERT_TRUE(UIDriver::tap(*flow.app.viewWithTag(row.tag, popup)));
        if (row.tag == KindModifyView::ConfirmTag && *row.alert == '\0') {
            ASSERT_TRUE(UIDriver::tap(*flow.app.viewWithTag(row.tag, popup)));
        }
        flow.app.runUntilIdle();

        auto sent = flow.requestsTo("invite");
        ASSERT_EQ(sent.size(), row.reply ? 1u : 0u);
        if (row.reply) {
            EXPECT_EQ(sent[0].form().at("account"), "13800138000");
            EXPECT_EQ(sent[0].form().at("inviteKey"), row.code);
        }
        EXPECT_EQ(flow.alertMessage(), row.alert);
        EXPECT_EQ(flow.app.overlayText(), row.overlay ? std::optional<std::string>(row.overlay) : std::nullopt);
        EXPECT_EQ(popup->window() != nullptr, row.stays);
        EXPECT_EQ(screen->blackView()->window() != nullptr, row.stays);

        bool delayed = row.reply && !row.stays;
        if (delayed) {
            flow.app.advance(999ms);
            EXPECT_EQ(flow.app.topScreen(), screen);
            flow.app.advance(1ms);
            EXPECT_TRUE(flow.loginScreen()); // on its way back
        }
        flow.app.advance(1s); // the pop's animation
        if (row.stays) {
            EXPECT_EQ(flow.app.topScreen(), screen);
        } else {
            EXPECT_TRUE(flow.loginScreen());
        }
    }
}

// The code a friend copies with 复制 on the friends page is pasted into the invitation
// popup after a registration on this phone, and goes to the server as it was copied.
TEST(Binding, InvitationCodeCopiedOnTheFriendsPageIsPasted)
{
    Pasteboard::generalPasteboard().clear();
    {
        TestApp app;
        LoopbackServer server;
        server.replyToAction("getMyShareDetail", AccountFlow::json(R"({"inviteKey":"K7Q2","friendShareRate":"0.1;0.05;0.02"})"));
        server.useAsAppServer();
        app.launchSignedIn("13700000000");
        auto shell = app.root<MainTabBarController>();
        ASSERT_TRUE(shell);
        ASSERT_TRUE(app.tap(shell->tabBar().buttons().at(3)));
        ASSERT_TRUE(app.runUntil([&] { return app.viewWithText("复制") != nullptr; })) << app.describeScreen();
        app.advance(500ms); // the spinner's fade
        ASSERT_TRUE(app.tapText("复制"));
        ASSERT_EQ(Pasteboard::generalPasteboard().string(), "K7Q2");
    }

    AccountFlow flow;
    auto screen = flow.openBinding("13800138000");
    auto popup = registered(flow, screen);
    ASSERT_TRUE(popup);
    flow.server.replyToAction("invite", AccountFlow::json(R"({"result":10000})"));
    ASSERT_TRUE(flow.app.tap(popup->textField()));
    ASSERT_TRUE(UIDriver::paste());
    EXPECT_EQ(popup->textField()->text(), "K7Q2");
    ASSERT_TRUE(flow.app.tapTag(KindModifyView::ConfirmTag, popup));
    flow.app.runUntilIdle();
    auto sent = flow.requestsTo("invite");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form().at("inviteKey"), "K7Q2");
    EXPECT_EQ(flow.app.overlayText(), "填写邀请码成功");
    Pasteboard::generalPasteboard().clear();
}
