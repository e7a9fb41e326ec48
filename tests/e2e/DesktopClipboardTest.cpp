#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testing_support;
using platform::Rect;

namespace {

// The desktop's clipboard is read with xclip, as another program on the desktop would
// paste it.
class DesktopClipboard : public DesktopAppFixture { };

}

// 复制 on the friends page puts exactly the invitation code on the desktop's clipboard,
// where any other program finds it while the app runs.
TEST_F(DesktopClipboard, CopyPutsTheInvitationCodeOnTheDesktopClipboard)
{
    LoopbackServer server;
    server.replyToAction("getMyShareDetail", ScriptedReply::json(R"({"inviteKey":"K7Q2","friendShareRate":"0.1;0.05;0.02"})"));
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject("isGuided", platform::Value("YES"));
    defaults.setObject("isLogined", platform::Value("YES"));
    defaults.setObject("phoneNumber", platform::Value("13700000000"));
    defaults.synchronize();
    ASSERT_TRUE(launch(server.appBaseURL()));

    ASSERT_TRUE(click({ 280, 543 })); // the friends tab
    ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("getMyShareDetail"), ChildProcess::patience)) << everything();
    // The page is built when its reply has been handled: the code label's grey frame shows.
    const Rect codeLabel { 15, 444, 156, 34 };
    const ShotImage::Rgb frameGrey { 153, 153, 153 };
    bool built = false;
    for (int shot = 0; shot < 100 && !built; ++shot) {
        auto image = screenshot();
        ASSERT_TRUE(image && image->isLoaded()) << everything();
        built = image->count(frameGrey, codeLabel) > 200;
    }
    ASSERT_TRUE(built) << "the friends page never showed\n" << everything();

    ASSERT_TRUE(click({ 242, 461 })); // 复制
    ASSERT_TRUE(screenshot()) << everything();
    auto pasted = ChildProcess::run({ "xclip", "-selection", "clipboard", "-o" }, m_display->environment());
    ASSERT_EQ(pasted.status, 0) << "xclip (Debian's xclip package) could not read the clipboard\n" << pasted.output;
    EXPECT_EQ(pasted.output, "K7Q2");

    // The clipboard is given back before the window and SDL go: a plain close, cleanly.
    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    expectEnd(0, "");
}

// A number copied elsewhere on the desktop is pasted into the login screen's fields with
// Ctrl+V or Shift+Insert, with or without a window manager: the phone field's number pad
// keeps only its digits, the password field takes the text as it is and nothing of the
// keys themselves; the login sends both.
TEST_F(DesktopClipboard, PasteKeysPasteTheDesktopClipboardIntoTheFocusedField)
{
    const struct {
        const char* how;
        bool managed;
        const char* keys;
    } cases[] = {
        { "Ctrl+V", false, "ctrl+v" },
        { "Ctrl+V under a window manager", true, "ctrl+v" },
        { "Shift+Insert under a window manager", true, "shift+Insert" },
    };
    platform::UserDefaults::standard().setObject("isGuided", platform::Value("YES"));
    platform::UserDefaults::standard().synchronize();
    const std::string copied = m_home.root() + "/copied";
    std::ofstream(copied) << "138 0013 8000";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (!m_display)
            startDisplay();
        if (c.managed)
            startManagedDisplay();
        if (IsSkipped())
            return;
        LoopbackServer server;
        server.replyToAction("login", ScriptedReply::json(R"({"result":11002})"));
        ASSERT_TRUE(launch(server.appBaseURL()));
        ASSERT_TRUE(xdotool({ c.managed ? "windowactivate" : "windowfocus", "--sync", m_window }));

        // Another program owns the clipboard, as a browser or a terminal would after a copy.
        ChildProcess owner({ "xclip", "-quiet", "-selection", "clipboard", "-i", copied }, m_display->environment());
        ASSERT_TRUE(owner.started());
        bool owned = false;
        for (int look = 0; look < 600 && !owned; ++look) {
            auto held = ChildProcess::run({ "xclip", "-selection", "clipboard", "-o" }, m_display->environment());
            owned = held.status == 0 && held.output == "138 0013 8000";
        }
        ASSERT_TRUE(owned) << "xclip (Debian's xclip package) did not take the clipboard\n" << owner.errors();

        ASSERT_TRUE(click({ 175, 207 })); // the phone field
        ASSERT_TRUE(xdotool({ "key", c.keys }));
        ASSERT_TRUE(click({ 175, 248 })); // the password field
        ASSERT_TRUE(xdotool({ "key", c.keys }));
        ASSERT_TRUE(click({ 233, 313 })); // 登录
        ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("login"), ChildProcess::patience))
            << "the pasted number did not reach the field\n" << everything();
        auto sent = server.requestsToAction("login");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].form().at("account"), "13800138000");
        EXPECT_EQ(sent[0].form().at("password"), "138 0013 8000");

        ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
        expectEnd(0, "");
        m_app.reset();
        m_display.reset();
    }
}
