#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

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
