#include "tests/e2e/ShotImage.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
using platform::Rect;

namespace {

// The command in a real SDL2 window on an X server of the test's own, a signed-in user
// on an earlier run, clicked with xdotool; the desktop's clipboard read with xclip, as
// another program on the desktop would paste it. Every wait is for something to happen,
// with a generous limit.
class DesktopClipboard : public ::testing::Test {
protected:
    // The window is at twice the phone's points.
    static constexpr int scale = 2;

    void SetUp() override
    {
#ifndef TALLOWICK_DESKTOP
        GTEST_SKIP() << "the command was built without SDL2 and X11: it has no window";
#endif
        m_display = std::make_unique<VirtualDisplay>();
        if (!m_display->isRunning())
            GTEST_SKIP() << "no X server for the window: " << m_display->problem();
    }

    ::testing::AssertionResult launch(const std::string& serverURL)
    {
        auto environment = m_home.childEnvironment();
        for (auto& entry : m_display->environment())
            environment.push_back(entry);
        m_app = std::make_unique<ChildProcess>(std::vector<std::string> { TALLOWICK_BINARY, "--scale", std::to_string(scale), "--screen", "320x568",
                                                   "--shots", m_home.root() + "/shots", "--server", serverURL },
            environment);
        if (!m_app->started() || !m_app->waitForOutput("tallowick: mouse = finger"))
            return ::testing::AssertionFailure() << "the app never said it was ready\n" << everything();
        std::string found;
        auto searched = run({ "xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(m_app->pid()) }, &found);
        if (!searched)
            return searched;
        m_window = found.substr(0, found.find('\n'));
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult run(const std::vector<std::string>& arguments, std::string* output = nullptr) const
    {
        auto finished = ChildProcess::run(arguments, m_display->environment());
        if (output)
            *output = finished.output;
        if (finished.status == 0)
            return ::testing::AssertionSuccess();
        std::ostringstream line;
        for (const auto& argument : arguments)
            line << argument << ' ';
        return ::testing::AssertionFailure() << line.str() << "-> " << finished.status << "\n" << finished.output;
    }

    ::testing::AssertionResult click(platform::Point at) const
    {
        return run({ "xdotool", "mousemove", "--window", m_window, "--sync", std::to_string(static_cast<int>(at.x * scale)),
            std::to_string(static_cast<int>(at.y * scale)), "click", "1" });
    }

    // F12, then the screenshot the app says it wrote: the app has handled every input
    // sent before it.
    std::unique_ptr<ShotImage> screenshot()
    {
        if (!run({ "xdotool", "key", "--window", m_window, "F12" }))
            return nullptr;
        auto paths = m_app->waitForLinesStarting("tallowick: screenshot ", m_shots + 1);
        if (paths.size() <= m_shots)
            return nullptr;
        return std::make_unique<ShotImage>(paths[m_shots++], scale);
    }

    std::string everything() const { return m_app ? m_app->output() + "\n--- errors ---\n" + m_app->errors() : std::string(); }

    TempHome m_home;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ChildProcess> m_app;
    std::string m_window;
    std::size_t m_shots { 0 };
};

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
    std::string pasted;
    ASSERT_TRUE(run({ "xclip", "-selection", "clipboard", "-o" }, &pasted)) << everything();
    EXPECT_EQ(pasted, "K7Q2");

    // The clipboard is given back before the window and SDL go: a plain close, cleanly.
    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    auto ended = m_app->waitForExit();
    ASSERT_TRUE(ended) << everything();
    EXPECT_EQ(*ended, 0) << everything();
    EXPECT_EQ(m_app->errors().find("Sanitizer"), std::string::npos) << m_app->errors();
    EXPECT_EQ(m_app->errors().find("runtime error"), std::string::npos) << m_app->errors();
}
