#pragma once

#include "app/MainTabBarController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/UIDriver.h"
#include "rewards/RewardCell.h"
#include "rewards/ShareViewController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A logged-in user on the share-to-earn tab, the app talking to a loopback server that
// answers each page index from a script.
class ShareTab : public ::testing::Test {
protected:
    using ScriptedReply = testing_support::ScriptedReply;
    using TestApp = testing_support::TestApp;
    using Value = platform::Value;

    static constexpr const char* phone = "13700000000";

    static ScriptedReply json(const Value& body) { return ScriptedReply::jsonOf(body); }
    static ScriptedReply failure() { return ScriptedReply::failure("down"); }
    static std::string path(const std::string& action) { return testing_support::LoopbackServer::actionPath(action); }
    // One task; `fields` adds to or replaces the plain values.
    static Value task(const std::string& name, Value fields = Value::object())
    {
        Value entry = {
            { "id", 7 },
            { "content", name },
            { "adBannerUrl", "http://img.example/" + name + ".png" },
            { "reward", 0.5 },
            { "rewardGetted", 0 },
            { "adPreviewUrl", "http://preview.example/" + name },
            { "url", "http://share.example/page?from=app" },
            { "shareIconUrl", "http://img.example/icon.png" },
            { "shareContent", name + "的红包" },
        };
        entry.update(fields);
        return entry;
    }
    // A page of `count` tasks named "<name>-<n>".
    static ScriptedReply page(const std::string& name, int count)
    {
        Value ads = Value::array();
        for (int n = 0; n < count; ++n)
            ads.push_back(task(name + "-" + std::to_string(n)));
        return json({ { "ads", ads } });
    }

    // The answers for a page index, in turn; the last one repeats. Unscripted indexes
    // get an empty page.
    void script(int index, std::vector<ScriptedReply> replies)
    {
        std::lock_guard lock(m_pages->mutex);
        m_pages->byIndex[index] = std::deque<ScriptedReply>(replies.begin(), replies.end());
    }

    void launch(platform::Size screen = TestApp::screen568)
    {
        app.emplace(screen);
        server.useAsAppServer();
        // The banners' hosts do not exist: they fail at once instead of waiting on DNS.
        platform::ImageLoader::shared().setFetcher([](const std::string&, platform::ImageLoader::FetchDone done) { done(std::nullopt); });
        server.handle(path("wxinShareAdList"), [pages = m_pages](const testing_support::RecordedRequest& request) {
            std::lock_guard lock(pages->mutex);
            auto& replies = pages->byIndex[std::stoi(request.form()["index"])];
            if (replies.empty())
                return page("none", 0);
            auto reply = replies.front();
            if (replies.size() > 1)
                replies.pop_front();
            return reply;
        });
        app->launchSignedIn(phone);
    }

    std::shared_ptr<MainTabBarController> shell() const { return app->root<MainTabBarController>(); }
    std::shared_ptr<platform::NavigationController> shareStack() const
    {
        return std::dynamic_pointer_cast<platform::NavigationController>(shell()->viewControllers().at(2));
    }
    std::shared_ptr<ShareViewController> list() const
    {
        return std::dynamic_pointer_cast<ShareViewController>(shareStack()->viewControllers().front());
    }
    // Opens the tab; its first page comes and the spinner fades.
    void openTab()
    {
        ASSERT_TRUE(app->tap(shell()->tabBar().buttons().at(2)));
        app->runUntilIdle();
        app->advance(std::chrono::milliseconds(300));
    }

    std::vector<int> indexesAsked() const
    {
        std::vector<int> asked;
        for (const auto& request : server.requestsTo(path("wxinShareAdList")))
            asked.push_back(std::stoi(request.form()["index"]));
        return asked;
    }
    std::vector<std::string> taskTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& ads : list()->dataArray())
            texts.push_back(platform::Values::shownText(ads->content()));
        return texts;
    }
    std::shared_ptr<RewardCell> card(int section) const
    {
        return std::dynamic_pointer_cast<RewardCell>(list()->tableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(0, section)));
    }

    // A finger drawn up from near the bottom of the list, at its end.
    void pullUp()
    {
        auto table = list()->tableView();
        table->setContentOffset({ 0, std::max(0.0, table->maximumContentOffset().y) });
        platform::Point from { 160, table->frame().maxY() - 20 };
        drag(from, { from.x, from.y - 200 });
    }
    // A finger drawn down from the top of the list, at its start.
    void pullDown()
    {
        auto table = list()->tableView();
        table->setContentOffset(table->minimumContentOffset());
        platform::Point from { 160, table->frame().y() + 20 };
        drag(from, { from.x, from.y + 200 });
    }

    // Declared first: it outlives the app, whose teardown still runs what is under way.
    testing_support::LoopbackServer server;
    std::optional<TestApp> app;

private:
    static void drag(platform::Point from, platform::Point to)
    {
        platform::UIDriver::touchDown(from);
        platform::UIDriver::touchMove({ from.x, (from.y + to.y) / 2 });
        platform::UIDriver::touchMove(to);
        platform::UIDriver::touchUp(to);
    }

    // Shared with the server's handler, which a server thread may still run while the
    // fixture goes: the server outlives this.
    struct Pages {
        std::mutex mutex;
        std::map<int, std::deque<ScriptedReply>> byIndex;
    };
    std::shared_ptr<Pages> m_pages { std::make_shared<Pages>() };
};
