#include "host/StopSignals.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace testing_support;

// The command, headless, asked to stop while the app waits for a reply that the server
// never gives: the run ends in order (the network's thread ended, the reply dropped before the
// app goes) and exits 0, under the sanitizers without a report. Unhandled, the signal
// ended the process on the spot; and with the loop only quitting, the process's
// destructors met the network's thread still running.
TEST(HeadlessStop, SignalWithARequestInFlightEndsTheRunInOrder)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(host::StopSignals::name(signal));
        TempHome home;
        LoopbackServer server;
        // The login screen asks for the app's configuration as it loads: that reply
        // never comes.
        server.replyToAction("getConfig", ScriptedReply::unanswered());
        std::string script = home.root() + "/to-login.script";
        std::ofstream(script) << "swipe 300 300 20 300\nwait 1\nswipe 300 300 20 300\nwait 1\n"
                                 "tap text 开始赚钱\nwait 1\nshot never\n";

        ChildProcess app({ TALLOWICK_BINARY, "--headless", "--script", script, "--shots", home.root() + "/shots",
                             "--server", server.appBaseURL() },
            home.childEnvironment());
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("getConfig"), ChildProcess::patience))
            << app.output() << app.errors();
        app.signal(signal);

        auto status = app.waitForExit();
        ASSERT_TRUE(status) << "still running after the signal\n" << app.output();
        EXPECT_EQ(*status, 0) << app.output() << "\n--- errors ---\n" << app.errors();
        EXPECT_NE(app.output().find(std::string("tallowick: stopped by ") + host::StopSignals::name(signal)), std::string::npos) << app.output();
        EXPECT_EQ(app.errors().find("Sanitizer"), std::string::npos) << app.errors();
        EXPECT_EQ(app.errors().find("runtime error"), std::string::npos) << app.errors();
        // The step after the unanswered request never began.
        EXPECT_FALSE(std::filesystem::exists(home.root() + "/shots/never.png"));
    }
}
