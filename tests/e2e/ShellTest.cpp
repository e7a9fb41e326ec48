#include "tests/e2e/AppAgainstStandin.h"

#include "account/BindingViewController.h"
#include "account/ChangePassWordViewController.h"
#include "account/ForgetViewController.h"
#include "account/LoginViewController.h"
#include "account/PersonCenterController.h"
#include "app/MainTabBarController.h"
#include "tests/support/StandinClient.h"

using platform::Point;
using platform::Rect;

namespace {

const std::string phone = "13900139000";
const std::string password = "pelmora2016";

// The four tab items share the 320-point width; their titles run along the bottom of
// the 49-point bar, under the icons.
Rect tabTitleBox(int index)
{
    return { index * 80.0, 550, 80, 18 };
}

class Shell : public AppAgainstStandin {
protected:
    // The friends tab has no bar: its page draws its own header in another orange.
    void expectNavigationBar(const ShotImage& shot, ShotImage::Rgb colour = barColour)
    {
        // Corners and edges of the bar, clear of its title and buttons.
        for (Point point : { Point { 4, 4 }, Point { 160, 2 }, Point { 316, 60 }, Point { 4, 62 } })
            EXPECT_EQ(shot.at(point), colour) << "at " << point.x << ", " << point.y;
    }
    // Only the selected item's title wears the tint.
    void expectSelectedTab(const ShotImage& shot, int selected)
    {
        for (int index = 0; index < 4; ++index) {
            int tinted = shot.count(tabTint, tabTitleBox(index));
            if (index == selected)
                EXPECT_GT(tinted, 20) << "tab " << index;
            else
                EXPECT_EQ(tinted, 0) << "tab " << index;
        }
    }
};

}

TEST_F(Shell, RegisteringWithThePrintedCodeReturnsToLogin)
{
    launch();
    ASSERT_TRUE(fillInRegistration(phone, password));
    ASSERT_EQ(lastSmsCode().size(), 6u);
    ASSERT_TRUE(play("type-sms-code\ntap text 提交\nwait 1\nshot invitation"));
    // The server took the code: the invitation-code popup follows a registration.
    EXPECT_TRUE(showsText("邀请码")) << m_app.describeScreen();
    ASSERT_TRUE(play("tap text 跳过\nwait 1"));
    EXPECT_TRUE(m_app.topScreenAs<LoginViewController>()) << m_app.describeScreen();
}

TEST_F(Shell, AWrongCodeIsRefusedByTheServer)
{
    launch();
    ASSERT_TRUE(fillInRegistration(phone, password));
    std::string code = lastSmsCode();
    ASSERT_EQ(code.size(), 6u);
    code[5] = code[5] == '0' ? '1' : '0';
    ASSERT_TRUE(play("type " + code + "\ntap text 提交\nwait 0.5"));
    EXPECT_EQ(m_app.toastText(), "注册失败,短信验证码错误");
    EXPECT_FALSE(showsText("邀请码"));
    EXPECT_TRUE(m_app.topScreenAs<BindingViewController>()) << m_app.describeScreen();
}

TEST_F(Shell, APasswordResetWithThePrintedCodeLetsTheNewPasswordIn)
{
    const std::string newPassword = "tallow2017";
    launch();
    ASSERT_TRUE(registerAccount(phone, password));
    // The reset screen's fields: the number beside the code button, the code below.
    ASSERT_TRUE(play("tap tag 5\nwait 1\ntap point 110 104\ntype " + phone + "\ntap text 获取验证码\nwait 1\n"));
    ASSERT_EQ(lastSmsCode().size(), 6u);
    ASSERT_TRUE(play("tap point 160 154\ntype-sms-code\ntap text 下一步\nwait 1"));
    ASSERT_TRUE(m_app.topScreenAs<ChangePassWordViewController>()) << m_app.describeScreen();
    ASSERT_TRUE(play("tap tag 1\ntype " + newPassword + "\ntap tag 2\ntype " + newPassword + "\ntap text 提交\nwait 2"));
    ASSERT_TRUE(m_app.topScreenAs<LoginViewController>()) << m_app.describeScreen();

    ASSERT_TRUE(logIn(phone, newPassword));
    EXPECT_TRUE(m_app.root<MainTabBarController>()) << m_app.describeScreen();
}

// The password is reset from another phone, which ends this phone's session on the
// server; logging out here must still end on the login screen.
TEST_F(Shell, LogoutAfterAResetOnAnotherPhoneReachesTheLoginScreen)
{
    launch();
    ASSERT_TRUE(registerAccount(phone, password));
    ASSERT_TRUE(logIn(phone, password));
    ASSERT_TRUE(m_app.root<MainTabBarController>()) << m_app.describeScreen();

    testing_support::StandinClient otherPhone(m_server->port());
    ASSERT_TRUE(otherPhone.verifySmsCode(phone));
    ASSERT_EQ(otherPhone.post("modifyPassword", { { "account", phone }, { "newPassword", "tallow2017" } }, testing_support::StandinClient::device(2)).result(), 10000);

    ASSERT_TRUE(play("tap point 296 42\nwait 2\ntap text 退出账号\nwait 1"));
    ASSERT_TRUE(m_app.tapAlertButton("确定"));
    ASSERT_TRUE(play("wait 2"));
    EXPECT_TRUE(m_app.topScreenAs<LoginViewController>()) << m_app.describeScreen();
    EXPECT_FALSE(m_app.root<MainTabBarController>());
}

TEST_F(Shell, AWrongResetCodeIsRefusedByTheServer)
{
    launch();
    ASSERT_TRUE(registerAccount(phone, password));
    ASSERT_TRUE(play("tap tag 5\nwait 1\ntap point 110 104\ntype " + phone + "\ntap text 获取验证码\nwait 1\n"));
    std::string code = lastSmsCode();
    ASSERT_EQ(code.size(), 6u);
    code[0] = code[0] == '0' ? '1' : '0';
    ASSERT_TRUE(play("tap point 160 154\ntype " + code + "\ntap text 下一步\nwait 0.5"));
    EXPECT_EQ(m_app.toastText(), "短信验证失败");
    EXPECT_TRUE(m_app.topScreenAs<ForgetViewController>()) << m_app.describeScreen();
}

TEST_F(Shell, LoginLandsInTheShellAndEveryTabRenders)
{
    launch();
    ASSERT_TRUE(registerAccount(phone, password));
    ASSERT_TRUE(logIn(phone, password));
    auto tabs = m_app.root<MainTabBarController>();
    ASSERT_TRUE(tabs) << m_app.describeScreen();
    // The balance shown is the server's registration bonus.
    EXPECT_TRUE(showsText("3.00")) << m_app.describeScreen();

    static const struct {
        const char* title;
        int index;
    } visits[] = { { "收益", 0 }, { "快速赚钱", 1 }, { "分享赚钱", 2 }, { "好友", 3 }, { "收益", 0 } };
    int visit = 0;
    for (const auto& tab : visits) {
        SCOPED_TRACE(tab.title);
        std::string name = "tab-" + std::to_string(visit++);
        ASSERT_TRUE(play(std::string("tap text ") + tab.title + "\nwait 2\nshot " + name));
        EXPECT_EQ(tabs->selectedIndex(), static_cast<std::size_t>(tab.index));
        auto shot = readShot(name);
        ASSERT_TRUE(shot->isLoaded());
        expectNavigationBar(*shot, tab.index == 3 ? ShotImage::Rgb { 255, 101, 48 } : barColour);
        expectSelectedTab(*shot, tab.index);
    }
}

TEST_F(Shell, PersonalCentreOpensFromTheProfitTab)
{
    launch();
    ASSERT_TRUE(registerAccount(phone, password));
    ASSERT_TRUE(logIn(phone, password));
    // The right bar button: a picture without a title or tag.
    ASSERT_TRUE(play("tap point 296 42\nwait 2\nshot centre"));
    ASSERT_TRUE(m_app.topScreenAs<PersonCenterController>()) << m_app.describeScreen();
    EXPECT_TRUE(showsText("退出账号")) << m_app.describeScreen();
    auto shot = readShot("centre");
    ASSERT_TRUE(shot->isLoaded());
    expectNavigationBar(*shot);
    // A pushed screen hides the tab bar.
    EXPECT_EQ(shot->count(tabTint, { 0, 519, 320, 49 }), 0);
}
