#pragma once

#include "app/MainTabBarController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"
#include "rewards/MyMiddleView.h"
#include "rewards/ProfitViewController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A logged-in user on the profit tab of the shell, the app talking to a loopback server.
// The task list and the app detail are both reached from that tab's stack.
class TasksTest : public ::testing::Test {
protected:
    using ScriptedReply = testing_support::ScriptedReply;
    using TestApp = testing_support::TestApp;

    static ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
    static ScriptedReply jsonOf(const platform::Value& body) { return ScriptedReply::jsonOf(body); }
    static ScriptedReply failure() { return ScriptedReply::failure("down"); }
    static std::string path(const std::string& action) { return testing_support::LoopbackServer::actionPath(action); }

    void launch(platform::Size screen = TestApp::screen568)
    {
        app.reset(); // one app at a time: they share the platform's singletons
        app.emplace(screen);
        server.clearRequests();
        server.useAsAppServer();
        app->launchSignedIn("13700000000");
    }

    std::shared_ptr<MainTabBarController> shell() const { return app->root<MainTabBarController>(); }
    std::shared_ptr<platform::NavigationController> profitStack() const
    {
        return std::dynamic_pointer_cast<platform::NavigationController>(shell()->viewControllers().at(0));
    }
    std::shared_ptr<ProfitViewController> profit() const
    {
        return std::dynamic_pointer_cast<ProfitViewController>(profitStack()->viewControllers().front());
    }
    std::size_t sent(const std::string& action) const { return server.requestsToAction(action).size(); }

    // A direct child of the window with the tag (the overlays lie there).
    std::shared_ptr<platform::View> onWindow(int tag) const
    {
        for (const auto& view : app->window()->subviews())
            if (view->tag() == tag)
                return view;
        return nullptr;
    }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    testing_support::LoopbackServer server;
    std::optional<TestApp> app;
};
