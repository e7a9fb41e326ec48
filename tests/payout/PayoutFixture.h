#pragma once

#include "app/BaseNavigationController.h"
#include "app/BaseViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace payout_test {

using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::TestApp;

inline ScriptedReply json(const platform::Value& body) { return { 200, "application/json", body.dump() }; }
inline ScriptedReply failure() { return { 500, "text/plain", "" }; }

// A logged-in user on a bare first screen, onto which each test pushes the payout
// screen it is about, as the profit tab and the personal centre do.
class PayoutScreens : public ::testing::Test {
protected:
    void start(platform::Size screen = TestApp::screen568)
    {
        server.replyToAction("getConfig", failure());
        app.reset(); // one app at a time: they share the platform's singletons
        app = std::make_unique<TestApp>(screen);
        server.useAsAppServer();
        app->setDefault("isGuided", platform::Value("YES"));
        app->setDefault("phoneNumber", platform::Value("13800138000"));
        app->launch();
        app->setDefault("isLogined", platform::Value("YES"));
        root = std::make_shared<BaseViewController>();
        app->window()->setRootViewController(std::make_shared<BaseNavigationController>(root));
        app->runUntilIdle();
        server.clearRequests();
    }

    // Pushes the screen and lets its first requests be answered.
    template<typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        app->navigationController()->pushViewController(screen, false);
        app->runUntilIdle();
        return screen;
    }

    std::vector<RecordedRequest> requestsFor(const std::string& action) const { return server.requestsTo(LoopbackServer::actionPath(action)); }
    std::size_t stackDepth() const { return app->navigationController()->viewControllers().size(); }

    static std::vector<std::string> labelTexts(const std::shared_ptr<platform::View>& within)
    {
        std::vector<std::string> texts;
        for (const auto& label : platform::findViews<platform::Label>(within))
            texts.push_back(label->text());
        return texts;
    }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    LoopbackServer server;
    std::unique_ptr<TestApp> app;
    std::shared_ptr<BaseViewController> root;
};

}
