#pragma once

#include "platform/foundation/UserDefaults.h"
#include "tests/e2e/ShotImage.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The command in a real SDL2 window on an X server of the test's own, driven with real
// pointer and key events (xdotool, through the server's XTEST), its screen read back
// from the F12 screenshots it saves. Every wait is for something to happen, with a
// generous limit.
class DesktopAppFixture : public ::testing::Test {
protected:
    // The window is at twice the phone's points, whatever the display's size.
    static constexpr int scale = 2;
    // What the signal watcher says as it ends the process itself.
    static constexpr const char* leftAtOnce = "; leaving at once";

    void SetUp() override
    {
#ifndef TALLOWICK_DESKTOP
        GTEST_SKIP() << "the command was built without SDL2 and X11: it has no window";
#endif
        startDisplay();
    }

    void startDisplay()
    {
        m_display = std::make_unique<VirtualDisplay>();
        if (!m_display->isRunning())
            GTEST_SKIP() << "no X server for the window: " << m_display->problem();
    }

    // A display as a desktop has it: a window manager that frames the window and moves
    // the focus.
    void startManagedDisplay()
    {
        if (!m_display)
            startDisplay();
        if (IsSkipped())
            return;
        if (!m_display->startWindowManager(m_home.root() + "/window-manager"))
            GTEST_SKIP() << "no window manager on the X server: " << m_display->problem();
    }

    // The account a signed-in app starts with: its guide seen and its phone number kept,
    // written to the test's home before the app is launched on it.
    static void storeSignedIn(const std::string& phoneNumber)
    {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setObject("isGuided", platform::Value("YES"));
        defaults.setObject("isLogined", platform::Value("YES"));
        defaults.setObject("phoneNumber", platform::Value(phoneNumber));
        defaults.synchronize();
    }

    // Starts the app against the server, with settings of the test's own in `settings`
    // ("NAME=value" environment entries), and waits until its window shows.
    ::testing::AssertionResult launch(const std::string& serverURL, const std::vector<std::string>& settings = {})
    {
        auto environment = m_home.childEnvironment();
        for (auto& entry : m_display->environment())
            environment.push_back(entry);
        environment.insert(environment.end(), settings.begin(), settings.end());
        m_app = std::make_unique<ChildProcess>(std::vector<std::string> { TALLOWICK_BINARY, "--scale", "2", "--screen", "320x568",
                                                   "--shots", m_home.root() + "/shots", "--server", serverURL },
            environment);
        // A new app's shots are counted from its first.
        m_shots = 0;
        if (!m_app->started())
            return ::testing::AssertionFailure() << "the command did not start";
        if (!m_app->waitForOutput("tallowick: mouse = finger"))
            return ::testing::AssertionFailure() << "the app never said it was ready\n" << everything();
        std::string found;
        auto searched = xdotool({ "search", "--sync", "--onlyvisible", "--pid", std::to_string(m_app->pid()) }, &found);
        if (!searched)
            return searched;
        m_window = found.substr(0, found.find('\n'));
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult xdotool(std::vector<std::string> arguments, std::string* output = nullptr)
    {
        arguments.insert(arguments.begin(), "xdotool");
        auto finished = ChildProcess::run(arguments, m_display->environment());
        if (output)
            *output = finished.output;
        if (finished.status != 0) {
            std::ostringstream line;
            for (const auto& argument : arguments)
                line << argument << ' ';
            if (finished.status < 0 && finished.output.empty())
                line << "(did not run or end: Debian's xdotool package is needed) ";
            return ::testing::AssertionFailure() << line.str() << "-> " << finished.status << "\n" << finished.output;
        }
        return ::testing::AssertionSuccess();
    }

    std::string pixels(double points) const { return std::to_string(static_cast<int>(points * scale)); }

    // A finger's press, drag and lift, in points, as mouse events.
    ::testing::AssertionResult swipe(platform::Point from, platform::Point to)
    {
        std::vector<std::string> chain { "mousemove", "--window", m_window, "--sync", pixels(from.x), pixels(from.y), "mousedown", "1" };
        constexpr int moves = 10;
        for (int i = 1; i <= moves; ++i) {
            double t = static_cast<double>(i) / moves;
            for (const char* word : { "mousemove", "--window" })
                chain.push_back(word);
            chain.push_back(m_window);
            chain.push_back(pixels(from.x + (to.x - from.x) * t));
            chain.push_back(pixels(from.y + (to.y - from.y) * t));
        }
        chain.push_back("mouseup");
        chain.push_back("1");
        return xdotool(chain);
    }

    ::testing::AssertionResult click(platform::Point at)
    {
        return xdotool({ "mousemove", "--window", m_window, "--sync", pixels(at.x), pixels(at.y), "click", "1" });
    }

    // F12, then the screenshot the app says it wrote.
    std::unique_ptr<ShotImage> screenshot()
    {
        if (!xdotool({ "key", "F12" }))
            return nullptr;
        // Each shot has its line; this one's follows those of the shots before.
        auto paths = m_app->waitForLinesStarting("tallowick: screenshot ", m_shots + 1);
        if (paths.size() <= m_shots)
            return nullptr;
        return std::make_unique<ShotImage>(paths[m_shots++], scale);
    }

    std::string everything() const
    {
        return m_app ? m_app->output() + "\n--- errors ---\n" + m_app->errors() : std::string();
    }

    // The way out asked of the app is taken in order: the status it ends with, and no
    // sanitizer report on the way. Only where the display stopped answering may the
    // signal watcher end the process without the run's last steps.
    void expectEnd(int status, const std::string& said)
    {
        auto ended = m_app->waitForExit();
        ASSERT_TRUE(ended) << "the app did not end\n" << everything();
        EXPECT_EQ(*ended, status) << everything();
        if (!said.empty()) {
            EXPECT_NE(everything().find(said), std::string::npos) << everything();
        }
        if (said.find(leftAtOnce) == std::string::npos) {
            EXPECT_EQ(m_app->errors().find(leftAtOnce), std::string::npos) << "the run did not end in order\n" << everything();
        }
        EXPECT_EQ(m_app->errors().find("Sanitizer"), std::string::npos) << m_app->errors();
        EXPECT_EQ(m_app->errors().find("runtime error"), std::string::npos) << m_app->errors();
        EXPECT_EQ(m_app->errors().find("double free"), std::string::npos) << m_app->errors();
    }

    TempHome m_home;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ChildProcess> m_app;
    std::string m_window;
    std::size_t m_shots { 0 };
};

}
