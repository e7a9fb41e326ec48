#pragma once

#include "app/MainTabBarController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "rewards/MyMiddleView.h"
#include "rewards/ProfitView.h"
#include "rewards/ProfitViewController.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// A logged-in user on the profit tab, the app talking to a loopback server. Replies are
// scripted before launch() or before the next visit.
class ProfitTab : public ::testing::Test {
protected:
    using ScriptedReply = testing_support::ScriptedReply;
    using TestApp = testing_support::TestApp;

    static ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
    static ScriptedReply failure() { return ScriptedReply::failure("down"); }
    // The bundle name of a shown picture, for messages that say which one it is.
    static std::string imageName(const platform::ImagePtr& image) { return image ? image->name() : "<none>"; }
    static std::string path(const std::string& action) { return testing_support::LoopbackServer::actionPath(action); }

    // The summary a login archived: what a visit must keep apart from the four amounts.
    static std::shared_ptr<LoginInfo> archivedSummary()
    {
        auto info = std::make_shared<LoginInfo>();
        info->setLijin(1);
        info->setFriendShareGain(2);
        info->setTodayGain(3);
        info->setFriendCount(4);
        info->setInviteKey(platform::Value("K7Q2"));
        info->setDetailInfo(1);
        return info;
    }
    static std::shared_ptr<LoginInfo> readArchive() { return std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject()); }

    void launch(platform::Size screen = TestApp::screen568, bool withArchive = true)
    {
        app.emplace(screen);
        server.useAsAppServer();
        if (withArchive)
            FileManager::saveObjectWith(*archivedSummary());
        app->launchSignedIn("13700000000");
    }

    std::shared_ptr<MainTabBarController> shell() const { return app->root<MainTabBarController>(); }
    std::shared_ptr<platform::NavigationController> profitStack() const
    {
        return std::dynamic_pointer_cast<platform::NavigationController>(shell()->viewControllers().at(0));
    }
    // What other screens do to reach the tab: the root of the first tab's stack.
    std::shared_ptr<ProfitViewController> profit() const
    {
        return std::dynamic_pointer_cast<ProfitViewController>(profitStack()->viewControllers().front());
    }
    std::shared_ptr<MyMiddleView> panel() const { return profit()->middleView(); }

    std::string stripText(int tag) const
    {
        auto label = std::dynamic_pointer_cast<platform::Label>(profit()->proView()->viewWithTag(tag));
        return label ? label->text() : "<none>";
    }

    bool tapTab(std::size_t index) { return app->tap(shell()->tabBar().buttons().at(index)); }
    // Away to the offer walls and back: the tab appears again.
    void visitAgain()
    {
        EXPECT_TRUE(tapTab(1));
        EXPECT_TRUE(tapTab(0));
    }
    std::size_t sent(const std::string& action) const { return server.requestsToAction(action).size(); }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    testing_support::LoopbackServer server;
    std::optional<TestApp> app;
};
