#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/BaseNavigationController.h"
#include "support/BaseViewController.h"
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
using testing_support::labelTexts;

inline ScriptedReply json(const platform::Value& body) { return ScriptedReply::jsonOf(body); }
inline ScriptedReply failure() { return ScriptedReply::failure(); }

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
        app->launchThenSignIn("13800138000");
        root = std::make_shared<BaseViewController>();
        app->window()->setRootViewController(std::make_shared<BaseNavigationController>(root));
        app->runUntilIdle();
        server.clearRequests();
    }

    std::size_t stackDepth() const { return app->navigationController()->viewControllers().size(); }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    LoopbackServer server;
    std::unique_ptr<TestApp> app;
    std::shared_ptr<BaseViewController> root;
};

}
