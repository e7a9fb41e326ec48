#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "server/KeychainIDFA.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// The command, headless, on the test's home and server, playing a script of two steps
// that saves a shot named `shot`.
std::vector<std::string> headless(const TempHome& home, const LoopbackServer& server, const std::string& shot)
{
    std::string script = home.root() + "/" + shot + ".script";
    std::ofstream(script) << "wait 1\nshot " << shot << "\n";
    return { TALLOWICK_BINARY, "--headless", "--script", script, "--shots", home.root() + "/shots", "--server", server.appBaseURL() };
}

}

// An app holds its home until it ends, however it ends. A second launch on the home
// ends at once, saying which home and which process hold it, without reading or
// writing anything there; once the holder is killed (kill -9), the next launch runs.
// Two apps on one home lost each other's saved keys.
TEST(OneAppPerHome, ASecondLaunchEndsAtOnceUntilTheHolderIsGoneEvenByKill9)
{
    TempHome home;
    LoopbackServer server;
    // The first app waits for this reply, its home claimed.
    server.replyToAction("getConfig", ScriptedReply::unanswered());
    ChildProcess first(headless(home, server, "first"), home.childEnvironment());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("getConfig"), ChildProcess::patience))
        << first.output() << first.errors();
    // Stopped, so that nothing of its own changes the files while the second one runs.
    ASSERT_TRUE(first.stop());
    const FolderSnapshot before({ home.home(), home.keychain() });

    auto second = ChildProcess::run(headless(home, server, "second"), home.childEnvironment());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("tallowick: the home " + home.home() + " is in use by process " + std::to_string(first.pid())
                  + "; quit that app first, or start this one with --home on another folder"),
        std::string::npos)
        << second.output;
    const FolderSnapshot after({ home.home(), home.keychain() });
    EXPECT_TRUE(after == before) << "before:\n" << before.describe() << "after:\n" << after.describe();
    EXPECT_EQ(server.requestsToAction("getConfig").size(), 1u) << "the second app reached the server";
    EXPECT_FALSE(std::filesystem::exists(home.root() + "/shots/second.png"));

    first.signal(SIGKILL);
    ASSERT_EQ(first.waitForExit(), 128 + SIGKILL);
    server.replyToAction("getConfig", ScriptedReply::json("{}"));
    auto next = ChildProcess::run(headless(home, server, "next"), home.childEnvironment());
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_TRUE(std::filesystem::exists(home.root() + "/shots/next.png")) << next.output;
}

// Two first launches at once on one keychain (apps on two homes; the keychain folder is
// one per user): the other app's whole first launch comes while this one stores its new
// identifier, after it found none. Both then send the one identifier that is kept; each
// kept its own before, and the server saw two devices.
TEST(OneAppPerHome, TwoFirstLaunchesOnOneKeychainKeepOneIdentifier)
{
    TempHome home;
    LoopbackServer server;
    platform::AppEnvironment::shared().setAdvertisingTrackingEnabled(false);
    std::vector<std::string> otherHome;
    for (const auto& entry : home.childEnvironment())
        otherHome.push_back(entry.rfind("TALLOWICK_HOME=", 0) == 0 ? "TALLOWICK_HOME=" + home.root() + "/other-home" : entry);
    ChildProcess::Finished other;
    platform::AtomicFile::beforeNextRename([&] { other = ChildProcess::run(headless(home, server, "other"), otherHome); });

    auto mine = KeychainIDFA::IDFA();
    ASSERT_EQ(other.status, 0) << other.output;
    ASSERT_TRUE(mine);
    auto sent = server.requestsToAction("getConfig");
    ASSERT_FALSE(sent.empty());
    for (const auto& request : sent)
        EXPECT_EQ(request.form().at("uuid"), *mine);
    EXPECT_EQ(KeychainIDFA::getIdfaString(), mine);
}
