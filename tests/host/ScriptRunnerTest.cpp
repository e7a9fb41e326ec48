/*
 * Drives ScriptRunner over a real window holding a phone field (tag 1) and an orange login button
 * (tag 3), and checks taps, typing, pasting, waits, swipes and shots as a user would see them.
 * play parses a script, saves shots under the test's home at 2 pixels a point, and gives the
 * runner the SMS code the test has set. TearDown clears the pasteboard, the window and the shared
 * application, so focus or pasted text from one test does not reach the next.
 */
#include "host/ScriptParser.h"
#include "host/ScriptRunner.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/TempHome.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace platform;
using namespace host;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = testing_support::freshKeyWindow(320, 480);

        // The shot test reads this button's frame (x 20 to 300, y 300 to 340 points) and its
        // colour back from the PNG.
        login = std::make_shared<Button>(ButtonType::Custom, Rect { 20, 300, 280, 40 });
        login->setTag(3);
        login->setTitle(std::string("登录"));
        login->setBackgroundColor(Color::rgb(251, 75, 12));
        // Only touches that end inside the button count, so a test can check that a refused tap
        // did nothing.
        login->addTarget([this](Control&) { ++loginTaps; }, ControlEvent::TouchUpInside);
        window->addSubview(login);

        phone = std::make_shared<TextField>(Rect { 20, 100, 280, 40 });
        phone->setTag(1);
        window->addSubview(phone);
    }
    void TearDown() override
    {
        Pasteboard::generalPasteboard().clear();
        window.reset();
        RunLoop::main().runUntilIdle();
        Application::resetShared();
    }

    ScriptResult play(const std::string& script)
    {
        auto parsed = ScriptParser::parse(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ScriptRunner::Options options;
        options.shotsDirectory = home.root() + "/shots";
        options.scale = 2;
        options.log = &log;
        // The runner reads this when a type-sms-code step runs, so a test sets smsCode before
        // play. If it is left unset, that step fails with "no SMS code".
        options.smsCode = [this] { return smsCode; };
        return ScriptRunner(options).run(parsed.steps);
    }

    testing_support::TempHome home;
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> login;
    std::shared_ptr<TextField> phone;
    int loginTaps { 0 };
    std::string smsCode;
    std::ostringstream log;
};

}

TEST_F(ScriptRunnerTest, TapsTypesAndWaitsAsAUser)
{
    bool fired = false;
    // The timer is due after 1.2 seconds of app time. The script's "wait 1" must leave it pending,
    // and a later "wait 0.2" must fire it, which shows that waits move the run loop's clock.
    RunLoop::main().postDelayed(seconds(1.2), [&] { fired = true; });
    smsCode = "123456";
    Pasteboard::generalPasteboard().setString("-K7");
    // "tap tag 1" focuses the field. Then "138", the code "123456" and the pasted "-K7" are added
    // in order, giving "138123456-K7". The button is tapped twice, once by its title and once by
    // its tag.
    auto result = play("tap tag 1\ntype 138\ntype-sms-code\npaste\ntap text 登录\ntap tag 3\nwait 1\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(phone->text(), "138123456-K7");
    EXPECT_EQ(loginTaps, 2);
    EXPECT_FALSE(fired); // one second of app time has passed, not 1.2
    result = play("wait 0.2");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(fired);
}

TEST_F(ScriptRunnerTest, StopsAtAStepThatCannotBeDone)
{
    // This translucent view spans y 250 to 480 and lies over the login button at y 300, so taps on
    // the button must fail as covered and never reach it.
    auto cover = std::make_shared<View>(Rect { 0, 250, 320, 230 });
    cover->setBackgroundColor(Color::gray(0, 0.4));
    static const struct {
        const char* script;
        int line;
        const char* says;
        bool underAlert; // the phone field has the focus and an alert is up over it
    } cases[] = {
        { "tap tag 1\ntap tag 9\ntap tag 3", 2, "no view with tag 9", false },
        { "wait 0\ntap tag 3", 2, "covered", false },
        { "tap text 登录", 1, "covered", false },
        { "tap text 注册", 1, "no label, button or link shows '注册'", false },
        { "tap point 400 10", 1, "off the screen", false },
        { "type-sms-code", 1, "no SMS code", false },
        { "type 123", 1, "nothing on screen takes text", false },
        { "paste", 1, "nothing on screen takes text", false },
        { "tap tag 1\nwait 0\npaste", 3, "the pasteboard holds no text", false },
        { "type 111111", 1, "line 1: type 111111: AlertView '温馨提示' '您暂时还不能获取验证码哦' [确定] is up and takes the keys", true },
        { "return", 1, "AlertView '温馨提示' '您暂时还不能获取验证码哦' [确定] is up and takes the keys", true },
        { "paste", 1, "line 1: paste: AlertView '温馨提示' '您暂时还不能获取验证码哦' [确定] is up and takes the keys", true },
    };
    window->addSubview(cover);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Drops any focus left by an earlier case, so that "nothing on screen takes text" holds.
        window->endEditing(true);
        // Only the case that expects an empty pasteboard clears it; every other case fills it, so
        // a paste step fails for its own reason.
        if (std::string(c.says).find("no text") == std::string::npos)
            Pasteboard::generalPasteboard().setString("13800138000");
        else
            Pasteboard::generalPasteboard().clear();
        std::shared_ptr<AlertView> alert;
        if (c.underAlert) {
            // The alert goes up while the field has focus, so key steps must report the alert
            // rather than type into the field.
            ASSERT_TRUE(phone->becomeFirstResponder());
            alert = std::make_shared<AlertView>("温馨提示", "您暂时还不能获取验证码哦", std::weak_ptr<AlertViewDelegate>(), std::string("确定"));
            alert->show();
        }
        auto result = play(c.script);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        if (alert)
            alert->dismissWithClickedButtonIndex(0);
    }
    EXPECT_EQ(loginTaps, 0);
    EXPECT_EQ(phone->text(), "");
}

TEST_F(ScriptRunnerTest, ShotWritesWhatTheScreenShows)
{
    auto result = play("shot login");
    ASSERT_TRUE(result.ok) << result.message;
    std::string path = home.root() + "/shots/login.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // 320 points at 2 pixels a point give 640 pixels.
    EXPECT_EQ(cairo_image_surface_get_width(image), 640);
    // The button's colour at its corner (22, 302) in points, 2 pixels a point.
    cairo_surface_flush(image);
    // Row 604 and column 44 are the point (22, 302) doubled, just inside the button's corner. The
    // low 24 bits of cairo's 32-bit pixel hold red, green and blue.
    auto* row = cairo_image_surface_get_data(image) + 604 * cairo_image_surface_get_stride(image);
    std::uint32_t pixel = reinterpret_cast<std::uint32_t*>(row)[44];
    EXPECT_EQ(pixel & 0xFFFFFF, (251u << 16) | (75u << 8) | 12u);
    cairo_surface_destroy(image);
}

TEST_F(ScriptRunnerTest, SwipeDragsAScrollView)
{
    auto scroll = std::make_shared<ScrollView>(Rect { 0, 0, 320, 480 });
    scroll->setContentSize({ 960, 480 });
    scroll->setPagingEnabled(true);
    window->addSubview(scroll);
    auto result = play("swipe 300 200 20 200\nwait 1");
    ASSERT_TRUE(result.ok) << result.message;
    // The content is three pages wide and paging is on, so this 280-point swipe to the left
    // settles on the second page, at offset 320.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 320);
}

// A presented screen is drawn over the window and takes the runner's taps, the links on
// its page included.
TEST_F(ScriptRunnerTest, APresentedScreenIsShownAndTapped)
{
    struct Refuser : WebViewDelegate {
        std::vector<std::string> asked;
        bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest& request, WebViewNavigationType) override
        {
            asked.push_back(request.url);
            // Only the /next link is refused, so the page itself loads and the tap on its link is
            // recorded without the page being left.
            return request.url.find("/next") == std::string::npos;
        }
    };
    auto refuser = std::make_shared<Refuser>();
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    // The button moves into the root controller's view, so the presented screen covers it.
    login->removeFromSuperview();
    phone->removeFromSuperview();
    root->view()->addSubview(login);

    auto presented = std::make_shared<ViewController>();
    presented->view()->setBackgroundColor(Color::rgb(0, 128, 0));
    auto web = std::make_shared<WebView>(Rect { 0, 240, 320, 240 });
    web->setDelegate(refuser);
    web->loadHTMLString("<title>商城</title><a href=\"/next\">下一页</a>", "http://127.0.0.1:1/home");
    presented->view()->addSubview(web);
    root->presentViewController(presented, true);

    auto result = play("wait 1\nshot presented\ntap text 下一页\nwait 0.5");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(refuser->asked.back(), "http://127.0.0.1:1/next");
    // While the presented screen is up, the login button beneath it cannot be reached by its text,
    // so this tap fails and loginTaps stays 0.
    result = play("tap text 登录");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(loginTaps, 0);

    cairo_surface_t* image = cairo_image_surface_create_from_png((home.root() + "/shots/presented.png").c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(image);
    // Where the login button lies under it, at (22, 302) points: the page's white; above
    // the page, the presented screen's green.
    auto pixel = [&](int x, int y) {
        auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    // White where the page covers the button; green 128 with no red or blue in the presented
    // screen above the page.
    EXPECT_EQ(pixel(44, 604), 0xFFFFFFu);
    EXPECT_EQ(pixel(20, 20), 128u << 8);
    cairo_surface_destroy(image);
}
