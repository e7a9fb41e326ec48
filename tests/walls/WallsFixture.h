/*
 * Fixture for the offer-wall tab tests: it owns a loopback server and an optional test app,
 * scripts server replies, and launches a signed-in app. It finds the tab's controller and tiles
 * through the main tab bar. Tests must call launch before any helper that reads app, and reset app
 * between table rows.
 */
#pragma once

#include "app/MainTabBarController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "rewards/QuickMoneyController.h"
#include "rewards/WallCollectionViewCell.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A logged-in user who opens the offer-wall tab, the app talking to a loopback server.
class WallsTab : public ::testing::Test {
protected:
    using ScriptedReply = testing_support::ScriptedReply;
    using TestApp = testing_support::TestApp;

    static ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
    static ScriptedReply failure() { return ScriptedReply::failure("down"); }
    // A successful configuration listing these wall ids, in this order.
    static ScriptedReply wallList(const std::string& ids)
    {
        std::string entries;
        std::string id;
        // The appended comma ends the last id like all the others, so it is flushed inside the
        // loop.
        for (char c : ids + ",") {
            if (c != ',') {
                id += c;
                continue;
            }
            if (!entries.empty())
                entries += ",";
            entries += R"({"id":)" + id + "}";
            id.clear();
        }
        return json(R"({"result":10000,"config":{"jfqList":[)" + entries + "]}}");
    }
    static std::string path(const std::string& action) { return testing_support::LoopbackServer::actionPath(action); }

    // Replaces any earlier app, points it at the loopback server, then signs in with phone, which
    // may be nullopt for a user without a number.
    void launch(platform::Size screen = TestApp::screen568, std::optional<std::string> phone = "13700000000")
    {
        app.emplace(screen);
        server.useAsAppServer();
        app->launchSignedIn(phone);
    }

    std::shared_ptr<MainTabBarController> shell() const { return app->root<MainTabBarController>(); }
    bool tapTab(std::size_t index) { return app->tap(shell()->tabBar().buttons().at(index)); }
    std::shared_ptr<QuickMoneyController> walls() const
    {
        // Tab index 1 holds a navigation stack whose first controller is the walls screen.
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(shell()->viewControllers().at(1));
        return std::dynamic_pointer_cast<QuickMoneyController>(stack->viewControllers().front());
    }
    // Opens the tab and lets the tiles arrive and the spinner fade.
    void openTab()
    {
        ASSERT_TRUE(tapTab(1));
        // One second lets the reply land and the spinner fade.
        app->advance(std::chrono::seconds(1));
    }
    std::vector<std::shared_ptr<WallCollectionViewCell>> tiles() const
    {
        std::vector<std::shared_ptr<WallCollectionViewCell>> cells;
        // Only visible cells count, in the collection view's order; a cell of another type becomes
        // a null pointer.
        for (const auto& cell : walls()->mainCollectionView()->visibleCells())
            cells.push_back(std::dynamic_pointer_cast<WallCollectionViewCell>(cell));
        return cells;
    }
    std::vector<std::string> tileTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& cell : tiles())
            titles.push_back(cell ? cell->wallLabel()->text() : "<not a wall tile>");
        return titles;
    }
    std::size_t sent(const std::string& action) const { return server.requestsToAction(action).size(); }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    testing_support::LoopbackServer server;
    // Empty until launch; each reset destroys the app before the next launch.
    std::optional<TestApp> app;
};
