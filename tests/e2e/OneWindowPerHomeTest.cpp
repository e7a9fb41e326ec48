#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

using namespace testing_support;

namespace {

class OneWindowPerHome : public DesktopAppFixture { };

}

// The window holds its home for as long as it is open. A second launch on the home, a
// window on the same display or a headless run, ends at once with the line that names
// the home and the window's process: it opens no window and leaves the home's files as
// they were, and the first window goes on answering. Killed (kill -9), the window
// leaves no hold behind: the next one opens. Two apps on one home lost each other's
// saved keys.
TEST_F(OneWindowPerHome, ASecondLaunchEndsAtOnceAndAKilledWindowLeavesNoHold)
{
    LoopbackServer server;
    ASSERT_TRUE(launch(server.appBaseURL()));
    // Stopped while the others start, so that nothing of its own changes the files.
    ASSERT_TRUE(m_app->stop()) << everything();
    const FolderSnapshot before({ m_home.home(), m_home.keychain() });

    const std::string script = m_home.root() + "/second.script";
    std::ofstream(script) << "wait 1\nshot second\n";
    const struct {
        const char* name;
        std::vector<std::string> command;
    } seconds[] = {
        { "window", { TALLOWICK_BINARY, "--scale", "2", "--screen", "320x568", "--server", server.appBaseURL() } },
        { "headless", { TALLOWICK_BINARY, "--headless", "--script", script, "--shots", m_home.root() + "/shots", "--server", server.appBaseURL() } },
    };
    auto environment = m_home.childEnvironment();
    for (const auto& entry : m_display->environment())
        environment.push_back(entry);
    for (const auto& second : seconds) {
        SCOPED_TRACE(second.name);
        auto run = ChildProcess::run(second.command, environment);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("tallowick: the home " + m_home.home() + " is in use by process " + std::to_string(m_app->pid())
                      + "; quit that app first, or start this one with --home on another folder"),
            std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("tallowick: mouse = finger"), std::string::npos) << "a second window opened";
    }
    const FolderSnapshot after({ m_home.home(), m_home.keychain() });
    EXPECT_TRUE(after == before) << "before:\n" << before.describe() << "after:\n" << after.describe();

    m_app->signal(SIGCONT);
    auto shot = screenshot();
    EXPECT_TRUE(shot && shot->isLoaded()) << "the first window stopped answering\n" << everything();

    m_app->signal(SIGKILL);
    ASSERT_EQ(m_app->waitForExit(), 128 + SIGKILL);
    m_shots = 0;
    ASSERT_TRUE(launch(server.appBaseURL()));
    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    expectEnd(0, "");
}
