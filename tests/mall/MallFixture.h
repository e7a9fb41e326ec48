#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "rewards/CreditWebView.h"
#include "rewards/CreditWebViewController.h"
#include "support/BaseNavigationController.h"
#include "support/BaseViewController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mall_test {

using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;
using testing_support::TestApp;

inline ScriptedReply page(const std::string& title, const std::string& head = {})
{
    return { 200, "text/html; charset=utf-8", "<html><head><title>" + title + "</title>" + head + "</head><body>" + title + "</body></html>" };
}

// A page with links, each given as its text and its href.
inline ScriptedReply pageWithLinks(const std::string& title, const std::vector<std::pair<std::string, std::string>>& links)
{
    std::string body = "<p>" + title + "</p>";
    for (const auto& [text, href] : links)
        body += "<p><a href=\"" + href + "\">" + text + "</a></p>";
    return { 200, "text/html; charset=utf-8", "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>" };
}

// Every notification of the given names posted while it lives.
class Heard {
public:
    explicit Heard(const std::vector<std::string>& names)
    {
        for (const auto& name : names)
            platform::NotificationCenter::defaultCenter().addObserver(m_owner, name, nullptr, [this](const platform::Notification& note) {
                m_heard.emplace_back(note.name, note.userInfo);
                m_objects.push_back(note.object);
            });
    }
    const std::vector<std::pair<std::string, platform::Value>>& all() const { return m_heard; }
    const std::vector<const void*>& objects() const { return m_objects; }

private:
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
    std::vector<std::pair<std::string, platform::Value>> m_heard;
    std::vector<const void*> m_objects;
};

// A logged-in user on a stack whose root is a plain screen, as the profit tab is; the
// mall's pages come from a loopback server.
class MallScreens : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    void start()
    {
        server.replyToAction("getConfig", ScriptedReply::failure());
        app.reset();
        app = std::make_unique<TestApp>();
        server.useAsAppServer();
        app->launchThenSignIn("13800138000");
        stack = std::make_shared<BaseNavigationController>(std::make_shared<BaseViewController>());
        app->window()->setRootViewController(stack);
        app->runUntilIdle();
    }

    // Runs until the screen's page has come and the push or pop has settled.
    void settle(const std::shared_ptr<CreditWebViewController>& mall)
    {
        EXPECT_TRUE(app->runUntil([&] { return mall->webView() && !mall->webView()->isLoading() && !mall->webView()->request().url.empty(); }));
        app->advance(1s);
        app->runUntilIdle();
    }
    std::shared_ptr<CreditWebViewController> open(const std::string& path)
    {
        auto mall = std::make_shared<CreditWebViewController>(server.url(path));
        stack->pushViewController(mall, true);
        settle(mall);
        return mall;
    }
    std::shared_ptr<CreditWebViewController> top() const
    {
        return std::dynamic_pointer_cast<CreditWebViewController>(stack->topViewController());
    }
    // The page on top follows a link, as a tap on the mall's page would.
    void follow(const std::string& href)
    {
        auto mall = top();
        ASSERT_TRUE(mall);
        mall->webView()->followLink(href);
        app->runUntilIdle();
        app->advance(1s);
        app->runUntilIdle();
        if (auto now = top())
            settle(now);
    }
    // The mall screen on show: the top of a presented stack, else of the stack.
    std::shared_ptr<CreditWebViewController> shownMall() const
    {
        auto presented = std::dynamic_pointer_cast<platform::NavigationController>(stack->presentedViewController());
        return std::dynamic_pointer_cast<CreditWebViewController>(presented ? presented->topViewController() : stack->topViewController());
    }
    // Taps the link with this text on the page on show, where it is drawn, and lets
    // what it started settle.
    void tapLink(const std::string& text)
    {
        auto mall = shownMall();
        ASSERT_TRUE(mall);
        const auto& web = mall->webView();
        for (const auto& link : web->links()) {
            if (link.text != text)
                continue;
            ASSERT_TRUE(app->tapPoint(web->convertPointToView(link.frame.center(), nullptr)));
            app->runUntilIdle();
            app->advance(1s);
            app->runUntilIdle();
            if (auto now = shownMall())
                settle(now);
            return;
        }
        FAIL() << "no link '" << text << "' on " << web->request().url;
    }
    std::size_t hits(const std::string& path) const { return server.requestsTo(path).size(); }

    // Declared first: it outlives the app.
    LoopbackServer server;
    std::unique_ptr<TestApp> app;
    std::shared_ptr<BaseNavigationController> stack;
};

}
