#pragma once

#include "app/BaseNavigationController.h"
#include "app/BaseViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"
#include "server/LoginInfo.h"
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

inline ScriptedReply json(const platform::Value& body) { return { 200, "application/json", body.dump() }; }
inline ScriptedReply failure() { return { 500, "text/plain", "" }; }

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
        app->setDefault("isGuided", platform::Value("YES"));
        app->setDefault("phoneNumber", platform::Value("13800138000"));
        app->launch();
        app->setDefault("isLogined", platform::Value("YES"));
        app->window()->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<BaseViewController>()));
        app->runUntilIdle();
    }

    // Pushes the screen as a row tap would, and lets its first requests be answered.
    template<typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        app->navigationController()->pushViewController(screen, false);
        app->runUntilIdle();
        return screen;
    }

    static void archive(const platform::Value& info) { FileManager::saveObjectWith(*LoginInfo::modelObjectWithDictionary(info)); }
    static std::shared_ptr<LoginInfo> archived() { return std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject()); }
    static bool archiveExists() { return std::filesystem::exists(FileManager::getFilePath()); }

    // The texts of a cell's labels, in tree order.
    static std::vector<std::string> labelTexts(const std::shared_ptr<platform::View>& root)
    {
        std::vector<std::string> texts;
        for (const auto& label : platform::findViews<platform::Label>(root))
            texts.push_back(label->text());
        return texts;
    }

    // The requests the server had for an action, oldest first.
    std::vector<RecordedRequest> requestsFor(const std::string& action) const { return server.requestsTo(LoopbackServer::actionPath(action)); }

    LoopbackServer server;
    std::unique_ptr<TestApp> app;
};

}
