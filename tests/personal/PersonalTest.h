#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"
#include "server/LoginInfo.h"
#include "support/BaseNavigationController.h"
#include "support/BaseViewController.h"
#include "support/FileManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace personal_test {

using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::TestApp;
using testing_support::labelTexts;

inline ScriptedReply json(const platform::Value& body) { return ScriptedReply::jsonOf(body); }
inline ScriptedReply failure() { return ScriptedReply::failure(); }

// A logged-in user whose navigation stack holds only a bare root, so that each test
// pushes the screen it is about onto it, as the profit tab pushes the centre. The
// profit tab itself stays out of the way: its own requests would write the archive.
class PersonalScreens : public ::testing::Test {
protected:
    void start(platform::Size screen = TestApp::screen568)
    {
        // Keeps the version checks of launch and logout from touching `lijin`.
        server.replyToAction("getConfig", failure());
        app.reset(); // one app at a time: they share the platform's singletons
        app = std::make_unique<TestApp>(screen);
        server.useAsAppServer();
        app->launchThenSignIn("13800138000");
        app->window()->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<BaseViewController>()));
        app->runUntilIdle();
    }

    static void archive(const platform::Value& info) { FileManager::saveObjectWith(*LoginInfo::modelObjectWithDictionary(info)); }
    static std::shared_ptr<LoginInfo> archived() { return std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject()); }
    static bool archiveExists() { return std::filesystem::exists(FileManager::getFilePath()); }

    LoopbackServer server;
    std::unique_ptr<TestApp> app;
};

}
