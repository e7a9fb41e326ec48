#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "platform/foundation/Text.h"
#include "app/MainTabBarController.h"
#include "platform/services/LocationServices.h"
#include "platform/render/Renderer.h"
#include "platform/services/PushService.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "support/MyTool.h"
#include "tests/account/AccountFlow.h"
#include "tests/support/TextFieldOnScreen.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace account_testing;
using testing_support::TextFieldOnScreen;

namespace {

const std::string kLoginPath = LoopbackServer::actionPath("login");

void stayInShenzhen()
{
    Placemark place;
    place.location = { 22.54, 114.06 };
    place.administrativeArea = "广东省";
    place.locality = "深圳市";
    LocationServices::shared().moveTo(place);
}

}

// The first failing check alone is shown and nothing is sent; what passes the screen's
// checks goes out exactly as typed (the screen sets no password length).
TEST(Login, FormChecksComeInOrder)
{
    static const struct {
        const char* phone;
        const char* password;
        const char* message;
        bool sent;
    } cases[] = {
        { "12345", "", "请输入正确的手机号", false },
        { "", "secret", "请输入正确的手机号", false },
        { "23800138000", "secret", "请输入正确的手机号", false },
        { "13800138000", "", "请输入密码", false },
        { "13800138000", "   ", "请输入密码", false },
        { "10000000000", "secret", "登陆失败,密码错误", true },
        { "13800138000", "x", "登陆失败,密码错误", true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.phone) + " / " + row.password);
        AccountFlow flow;
        flow.server.replyToAction("login", AccountFlow::json(R"({"result":11002})"));
        flow.logIn(row.phone, row.password);
        EXPECT_EQ(flow.app.overlayText(), row.message);
        auto sent = flow.requestsTo("login");
        ASSERT_EQ(sent.size(), row.sent ? 1u : 0u);
        if (row.sent) {
            EXPECT_EQ(sent[0].form().at("account"), row.phone);
            EXPECT_EQ(sent[0].form().at("password"), row.password);
        }
    }
}

// The number fields of login, registration and reset have the phone's number pad: letters
// typed or pasted at the desktop's keyboard do not go in, and what the pad types does.
TEST(Login, NumberFieldsTakeOnlyDigits)
{
    AccountFlow flow;
    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PhoneTag, "138abc0013-8000x"));
    EXPECT_EQ(flow.loginScreen()->phoneTextField()->text(), "13800138000");
    auto shown = flow.app.textsOnScreen();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "13800138000"), shown.end()) << flow.app.describeScreen();
    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PassWordTag, "secret"));
    ASSERT_TRUE(flow.app.tapTag(LoginViewController::LoginTag));
    auto sent = flow.requestsTo("login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form().at("account"), "13800138000");

    // Each number field of the other two screens, typed into, then pasted into.
    enum class Field { RegisterPhone, BindingCode, ResetPhone, ResetCode };
    for (auto which : { Field::RegisterPhone, Field::BindingCode, Field::ResetPhone, Field::ResetCode }) {
        SCOPED_TRACE(static_cast<int>(which));
        AccountFlow other;
        std::shared_ptr<TextField> field;
        std::shared_ptr<BindingViewController> binding;
        std::shared_ptr<ForgetViewController> forget;
        switch (which) {
        case Field::RegisterPhone:
            ASSERT_TRUE(other.app.tapTag(LoginViewController::RegisterTag));
            field = std::dynamic_pointer_cast<TextField>(other.app.viewWithTag(RegisterViewController::PhoneTag));
            break;
        case Field::BindingCode:
            binding = other.openBinding();
            ASSERT_TRUE(binding);
            field = binding->messageField();
            break;
        case Field::ResetPhone:
        case Field::ResetCode:
            forget = other.openForget();
            ASSERT_TRUE(forget);
            field = which == Field::ResetPhone ? forget->phoneField() : forget->messageField();
            break;
        }
        ASSERT_TRUE(field);
        ASSERT_TRUE(other.app.tap(field));
        ASSERT_TRUE(other.app.type("12ab"));
        Pasteboard::generalPasteboard().setString("code: 34");
        ASSERT_TRUE(UIDriver::paste());
        EXPECT_EQ(field->text(), "1234");
    }
    Pasteboard::generalPasteboard().clear();
}

// Every failure keeps the user on the form with both texts, and stores nothing.
TEST(Login, EachFailureShowsItsMessage)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
        const char* message;
    } cases[] = {
        { "11001", AccountFlow::json(R"({"result":11001})"), "登陆失败,账号不存在" },
        { "11002", AccountFlow::json(R"({"result":11002})"), "登陆失败,密码错误" },
        { "11003 as text", AccountFlow::json(R"({"result":"11003"})"), "登陆失败,手机不匹配" },
        { "unknown code", AccountFlow::json(R"({"result":10500})"), "登陆失败,请检查网络" },
        { "no result", AccountFlow::json(R"({"info":{}})"), "登陆失败,请检查网络" },
        { "network failure", AccountFlow::failure(), "登陆失败,请检查网络" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        flow.server.replyToAction("login", row.reply);
        flow.logIn("13800138000", "secret");
        EXPECT_EQ(flow.app.overlayText(), row.message);
        auto screen = flow.loginScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->phoneTextField()->text(), "13800138000");
        EXPECT_EQ(screen->passWordField()->text(), "secret");
        EXPECT_FALSE(MyTool::getObjectForKey("isLogined"));
        EXPECT_FALSE(MyTool::getObjectForKey("phoneNumber"));
        EXPECT_FALSE(FileManager::getObject());
    }
}

// A success stores the flags and the summary, makes a new shell the root and hands the
// alias and registration date to the push service. A reply without "info" still
// brings an (empty) summary, which replaces the archived one.
TEST(Login, SuccessStoresTheAccountAndOpensTheShell)
{
    static const struct {
        const char* name;
        const char* reply;
        double archivedLijin;
        const char* dateTag;
    } cases[] = {
        { "numeric result", R"({"result":10000,"registerTime":"2015-11-23 10:20:30","info":{"lijin":12.5,"inviteKey":"K8"}})", 12.5, "151123" },
        { "result as text", R"({"result":"10000","registerTime":"2015-11-23 10:20:30","info":{"lijin":3}})", 3, "151123" },
        { "no info, no date", R"({"result":10000})", 0, "N_login" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        AccountFlow flow;
        auto earlier = std::make_shared<LoginInfo>();
        earlier->setLijin(99);
        FileManager::saveObjectWith(*earlier);
        stayInShenzhen();
        flow.server.replyToAction("login", AccountFlow::json(row.reply));

        flow.logIn("13800138000", "secret");

        EXPECT_EQ(MyTool::getObjectForKey("isLogined"), Value("YES"));
        EXPECT_EQ(MyTool::getObjectForKey("phoneNumber"), Value("13800138000"));
        auto archived = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
        ASSERT_TRUE(archived);
        EXPECT_EQ(archived->lijin(), row.archivedLijin);
        EXPECT_TRUE(flow.app.root<MainTabBarController>());
        // Hand-worked alias of 13800138000: the first digit stays, the rest shift by
        // position.
        EXPECT_EQ(PushService::shared().alias(), "19200596228");
        EXPECT_EQ(PushService::shared().tags(), (PushService::Tags { row.dateTag, "广东", "深圳" }));
    }
}

// The overlay lets touches through while the login is out: a second tap sends nothing,
// and the number stored is the one that was sent, not one typed while waiting.
TEST(Login, SendsOnceAndKeepsTheNumberItSent)
{
    AccountFlow flow;
    stayInShenzhen();
    flow.server.replyToAction("login", AccountFlow::json(R"({"result":10000,"info":{}})"));
    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PassWordTag, "secret"));
    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PhoneTag, "13800138000"));
    auto screen = flow.loginScreen();

    // Taps and typing without turning the run loop: the reply cannot have come yet. The
    // keyboard stays with the phone field.
    ASSERT_TRUE(UIDriver::tap(screen->loginBtn()));
    EXPECT_EQ(flow.app.overlayText(), "加载中");
    ASSERT_TRUE(UIDriver::tap(screen->loginBtn()));
    ASSERT_TRUE(UIDriver::deleteBackward(11));
    ASSERT_TRUE(UIDriver::typeText("13900139000"));
    ASSERT_EQ(screen->phoneTextField()->text(), "13900139000");
    flow.app.runUntilIdle();

    EXPECT_EQ(flow.requestsTo("login").size(), 1u);
    EXPECT_EQ(MyTool::getObjectForKey("phoneNumber"), Value("13800138000"));
    EXPECT_EQ(PushService::shared().alias(), LoginViewController::replaceString("13800138000"));
}

TEST(Login, AliasHasOneDigitPerCharacter)
{
    static const struct {
        const char* phone;
        const char* alias;
    } cases[] = {
        { "13800138000", "19200596228" },
        { "1abc", "1640" }, // letters count as 0
        { "", "" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(LoginViewController::replaceString(row.phone), row.alias) << row.phone;
}

// Only a small screen lifts the form for the keyboard; a tap on the background puts
// it back.
TEST(Login, SmallScreenLiftsTheFormForTheKeyboard)
{
    static const struct {
        Size screen;
        double phoneLift;
        double passWordLift;
    } cases[] = {
        { TestApp::screen480, 50, 70 },
        { TestApp::screen568, 0, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        AccountFlow flow(row.screen);
        auto scroll = flow.loginScreen()->scrollView();
        ASSERT_TRUE(flow.app.tapTag(LoginViewController::PhoneTag));
        EXPECT_EQ(scroll->contentOffset().y, row.phoneLift);
        ASSERT_TRUE(flow.app.tapTag(LoginViewController::PassWordTag));
        EXPECT_EQ(scroll->contentOffset().y, row.passWordLift);
        ASSERT_TRUE(flow.app.tapPoint({ 10, 10 }));
        EXPECT_EQ(scroll->contentOffset().y, 0);
        EXPECT_FALSE(flow.loginScreen()->passWordField()->isEditing());
    }
}

// The register and login buttons have no titles of their own: in the scale-2 window
// their pictures, read from the files drawn for that scale, differ and carry the words.
TEST(Login, RegisterAndLoginButtonsShowTheirWords)
{
    AccountFlow flow;
    ASSERT_TRUE(flow.loginScreen());
    auto registerButton = std::dynamic_pointer_cast<Button>(flow.app.viewWithTag(3));
    auto loginButton = std::dynamic_pointer_cast<Button>(flow.app.viewWithTag(4));
    ASSERT_TRUE(registerButton && loginButton);
    Renderer renderer(flow.app.window()->bounds().size, 2);
    renderer.render(*flow.app.window());

    auto luminance = [&](double x, double y) {
        auto p = renderer.readPixel(x, y);
        return (p.red * 299 + p.green * 587 + p.blue * 114) / 1000;
    };
    std::vector<std::vector<int>> looks;
    for (const auto& button : { registerButton, loginButton }) {
        ASSERT_TRUE(button->currentBackgroundImage());
        EXPECT_EQ(button->currentBackgroundImage()->scale(), 2);
        Rect frame = button->convertRectToView(button->bounds(), nullptr);
        // Across the middle of the button, glyph strokes turn light to dark and back
        // many times; a plain shape is one colour inside its edges.
        int turns = 0;
        for (double y = frame.midY() - 6; y <= frame.midY() + 6; y += 0.5) {
            std::vector<int> row;
            for (double x = frame.minX() + 8; x < frame.maxX() - 8; x += 0.5)
                row.push_back(luminance(x, y));
            auto [low, high] = std::minmax_element(row.begin(), row.end());
            int middle = (*low + *high) / 2, changes = 0;
            for (std::size_t i = 1; i < row.size(); ++i)
                changes += *high - *low > 60 && (row[i - 1] < middle) != (row[i] < middle);
            turns = std::max(turns, changes);
        }
        EXPECT_GE(turns, 8) << "no words on button " << button->tag();
        std::vector<int> look;
        for (double y = frame.minY() + 0.25; y < frame.maxY(); y += 0.5)
            for (double x = frame.minX() + 0.25; x < frame.maxX(); x += 0.5)
                look.push_back(luminance(x, y));
        looks.push_back(std::move(look));
    }
    ASSERT_EQ(looks[0].size(), looks[1].size());
    int differing = 0;
    for (std::size_t i = 0; i < looks[0].size(); ++i)
        differing += std::abs(looks[0][i] - looks[1][i]) > 40;
    EXPECT_GT(differing, static_cast<int>(looks[0].size() / 3));
}

// A 200-digit number and a long password typed into the form: the field being typed
// into shows the end of its text and the caret, the other shows its start cut with
// "…"; a tap on the background ends editing and both show their start.
TEST(Login, LongEntriesShowTheirEndWhileTyped)
{
    AccountFlow flow;
    auto screen = flow.loginScreen();
    std::string digits;
    for (int i = 0; i < 200; ++i)
        digits += static_cast<char>('0' + (i * 3 + 1) % 10);
    const std::string password = "a-long-password-that-will-never-fit-the-field-9";

    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PhoneTag, digits));
    EXPECT_TRUE(TextFieldOnScreen::read(*screen->phoneTextField()).showsTheEndWhileEditing());

    ASSERT_TRUE(flow.app.typeInto(LoginViewController::PassWordTag, password));
    auto phone = TextFieldOnScreen::read(*screen->phoneTextField());
    EXPECT_TRUE(phone.showsTheStartCutShort());
    EXPECT_EQ(phone.text()->text, digits);
    auto typing = TextFieldOnScreen::read(*screen->passWordField());
    EXPECT_TRUE(typing.showsTheEndWhileEditing());
    EXPECT_EQ(Text::length(typing.text()->text), password.size()) << "one bullet a character";

    ASSERT_TRUE(flow.app.tapPoint({ 160, 500 }));
    EXPECT_FALSE(screen->passWordField()->isEditing());
    EXPECT_TRUE(TextFieldOnScreen::read(*screen->passWordField()).showsTheStartCutShort());
    EXPECT_EQ(screen->phoneTextField()->text(), digits);
    EXPECT_EQ(screen->passWordField()->text(), password);
}
