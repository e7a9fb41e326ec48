/*
 * Drives a full app launch through TestApp and checks what it leaves behind. It checks which root
 * screen the stored isGuided and isLogined defaults select, and the order and arguments of the
 * outside service registrations recorded by ServiceCallLog. It also covers the badge and local
 * notifications across background and foreground, the overlay shown when the network is lost, and
 * where open URLs and remote notifications are sent. Where update checks matter, a LoopbackServer
 * is made the app server after the TestApp is built, and getConfig requests to it are counted.
 * Defaults are always set before launch, because launch reads them.
 */
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/GuideViewController.h"
#include "app/MainTabBarController.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/services/PushService.h"
#include "platform/services/ServiceCallLog.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Application.h"
#include "support/BaseNavigationController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::TestApp;

namespace {

// Which of the three root screens a launch ended on, so the table rows can state the expectation
// in a word.
enum class Root { Guide, Login, Shell };

// Gives the screen a name so a failed EXPECT_EQ prints readable text instead of an enum's integer;
// the empty return after the switch is reached only by a value outside the three enumerators.
std::string rootName(Root root)
{
    switch (root) {
    case Root::Guide:
        return "guide";
    case Root::Login:
        return "login";
    case Root::Shell:
        return "shell";
    }
    return {};
}

}

// A flag counts as set whatever is stored under it; the guide comes first even for a
// user who is still logged in. The launch checks for an update, and the login screen
// checks once more as it loads.
TEST(Launch, ChoosesTheFirstScreenByTheStoredFlags)
{
    // Each row holds the values stored under the two flags (nullopt leaves the key unset), the
    // root expected and how many getConfig requests the launch must make; values as different as
    // "NO", false, null and "" all select the shell once isGuided is present.
    static const struct {
        OptionalValue isGuided;
        OptionalValue isLogined;
        Root expected;
        std::size_t updateChecks;
    } cases[] = {
        { std::nullopt, std::nullopt, Root::Guide, 1 },
        { std::nullopt, Value("YES"), Root::Guide, 1 },
        { Value("YES"), std::nullopt, Root::Login, 2 },
        { Value(0), std::nullopt, Root::Login, 2 },
        { Value("YES"), Value("YES"), Root::Shell, 1 },
        { Value("NO"), Value(false), Root::Shell, 1 },
        { Value(nullptr), Value(""), Root::Shell, 1 },
    };
    // One server serves every row; clearRequests below empties its log so each row's count starts
    // from zero.
    LoopbackServer server;
    for (const auto& row : cases) {
        // Rows differ only by data, so the stored values are named in any failure.
        SCOPED_TRACE("isGuided " + Values::description(row.isGuided) + ", isLogined " + Values::description(row.isLogined));
        // A new TestApp per row, so no window, root or defaults carry over from the row before.
        TestApp app;
        server.useAsAppServer();
        server.clearRequests();
        app.setDefault("isGuided", row.isGuided);
        app.setDefault("isLogined", row.isLogined);
        app.launch();

        auto root = app.rootViewController();
        ASSERT_TRUE(root);
        // Starts as Shell so a root matching neither cast falls to the else branch, which still
        // asserts it really is a MainTabBarController.
        Root shown = Root::Shell;
        if (std::dynamic_pointer_cast<GuideViewController>(root))
            shown = Root::Guide;
        else if (auto navigation = std::dynamic_pointer_cast<BaseNavigationController>(root)) {
            // The login screen must be alone on its stack, not pushed over another screen.
            EXPECT_EQ(navigation->viewControllers().size(), 1u);
            EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController()));
            shown = Root::Login;
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<MainTabBarController>(root));
        }
        EXPECT_EQ(rootName(shown), rootName(row.expected));
        // Whichever root is chosen, launch must make the window key.
        EXPECT_TRUE(app.window()->isKeyWindow());
        // Counts only requests naming the getConfig action, so other traffic at launch does not
        // disturb the expected 1 or 2.
        EXPECT_EQ(server.requestsToAction("getConfig").size(), row.updateChecks);
    }
}

// The outside clients are set up once, in this order, each with its key from the
// settings; the offer walls get the stored phone number as the user id.
TEST(Launch, RegistersEveryServiceInOrderWithTheSettingsKeys)
{
    TestApp app;
    app.setDefault("isGuided", Value("YES"));
    app.setDefault("isLogined", Value("YES"));
    app.setDefault("phoneNumber", Value("13800138000"));
    std::vector<std::pair<std::string, ServiceCall>> calls;
    // The observer records every service call in the order made; it captures calls by reference,
    // so it is removed right after launch, before the vector could go out of scope.
    ServiceCallLog::setObserver([&calls](const std::string& service, const ServiceCall& call) { calls.emplace_back(service, call); });
    // Launch options are passed so the push client's setupWithOption call can be checked to
    // receive them unchanged.
    app.launch(Value { { "remote", "payload" } });
    ServiceCallLog::setObserver(nullptr);

    // Expected keys come from the same AppEnvironment the app reads, so the test holds for
    // whatever keys the settings carry.
    auto key = [](const char* name) { return AppEnvironment::shared().serviceKey(name); };
    // Secrets are expected in their redacted form, which is how the recorded calls hold them.
    auto secret = [&key](const char* name) { return ServiceCallLog::redacted(key(name)); };
    // Order matters, since the loop compares by index; note the QZone connection takes the
    // qq.appId key as its appKey.
    const std::vector<std::pair<std::string, ServiceCall>> expected = {
        { "sms", { "registerApp", { { "appKey", key("sms.appKey") }, { "appSecret", secret("sms.appSecret") } } } },
        { "share", { "registerApp", { { "appKey", key("share.appKey") } } } },
        { "share", { "connectWeChatSession", { { "appId", key("wechat.appId") }, { "appSecret", secret("wechat.appSecret") } } } },
        { "share", { "connectWeChatTimeline", { { "appId", key("wechat.appId") }, { "appSecret", secret("wechat.appSecret") } } } },
        { "share", { "connectSms", Value::object() } },
        { "share", { "connectQQ", { { "appId", key("qq.appId") } } } },
        { "share", { "connectQZone", { { "appKey", key("qq.appId") }, { "appSecret", secret("qzone.appSecret") } } } },
        { "wall1", { "launch", { { "appId", key("wall1.appId") }, { "appSecret", secret("wall1.appSecret") } } } },
        { "wall1", { "setUserId", { { "userId", "13800138000" } } } },
        { "wall1", { "enable", Value::object() } },
        { "wall5", { "start", { { "appKey", key("wall5.appKey") }, { "userId", "13800138000" } } } },
        { "analytics", { "start", { { "appKey", key("analytics.appKey") }, { "reportPolicy", 1 }, { "channelId", "Web" } } } },
        { "analytics", { "setAppVersion", { { "version", AppEnvironment::shared().bundle().shortVersion } } } },
        { "push", { "registerForRemoteNotificationTypes", { { "types", 7 } } } },
        { "push", { "setupWithOption", { { "launchOptions", { { "remote", "payload" } } } } } },
    };
    // Sizes are asserted first so the indexed loop never reads past calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Labels each failure with the service and call name, such as share.connectQQ.
        SCOPED_TRACE(expected[i].first + "." + expected[i].second.name);
        EXPECT_EQ(calls[i].first, expected[i].first);
        EXPECT_EQ(calls[i].second.name, expected[i].second.name);
        EXPECT_EQ(calls[i].second.arguments, expected[i].second.arguments);
    }
}

// No phoneNumber default is stored here, so unlike the test above neither offer wall gets a user
// id.
TEST(Launch, BeforeTheFirstLoginTheOfferWallsGetNoUserId)
{
    TestApp app;
    app.launch();
    EXPECT_EQ(OfferWall1Client::shared().userId(), std::nullopt);
    EXPECT_EQ(OfferWall5Client::shared().userId(), std::nullopt);
}

// Leaving clears the badge; coming back checks for an update again, then clears the
// badge and the pending local notifications.
TEST(Launch, BackgroundAndForeground)
{
    LoopbackServer server;
    // Every getConfig gets a success reply with an empty config.
    server.replyToAction("getConfig", { 200, "application/json", R"({"result":10000,"config":{}})" });
    TestApp app;
    server.useAsAppServer();
    app.setDefault("isGuided", Value("YES"));
    app.setDefault("isLogined", Value("YES"));
    app.launch();
    // Reads the request log afresh on each call, so the count reflects checks made so far.
    auto checks = [&server] { return server.requestsTo(LoopbackServer::actionPath("getConfig")).size(); };
    EXPECT_EQ(checks(), 1u);

    auto& application = Application::shared();
    // A nonzero badge is set before each transition so the reset to 0 can be seen.
    application.setApplicationIconBadgeNumber(4);
    app.enterBackground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    // Going to the background makes no update check.
    EXPECT_EQ(checks(), 1u);

    application.setApplicationIconBadgeNumber(2);
    app.enterForeground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    // By now pending local notifications have been cancelled once in all.
    EXPECT_EQ(application.localNotificationCancelCount(), 1);
    EXPECT_EQ(checks(), 2u);
}

TEST(Launch, LosingEveryNetworkSaysSo)
{
    TestApp app;
    app.setDefault("isGuided", Value("YES"));
    app.setDefault("isLogined", Value("YES"));
    app.launch();
    app.advance(std::chrono::seconds(5)); // whatever the first screen had to say is gone

    // Mobile data still counts as reachable, so no overlay appears.
    app.setNetwork(NetworkStatus::ReachableViaWWAN);
    EXPECT_FALSE(app.overlayShown());

    app.setNetwork(NetworkStatus::NotReachable);
    // Only when no network is left is this text shown.
    EXPECT_EQ(app.overlayText(), "当前网络不可用");
    // A text that hides by itself, letting touches through meanwhile.
    app.advance(std::chrono::seconds(3));
    // Three seconds on, it has gone without any tap.
    EXPECT_FALSE(app.overlayShown());
}

TEST(Launch, OpenURLsAndRemoteNotificationsGoToTheirClients)
{
    TestApp app;
    app.launch();
    auto delegate = app.delegate();
    auto& application = Application::shared();
    // Each open-URL entry point adds one ShareService call, so the last two logged calls belong to
    // these two, in this order.
    delegate->applicationHandleOpenURL(application, "wx0000://oauth?code=1");
    delegate->applicationOpenURLSourceApplicationAnnotation(application, "tencent1://qzapp", "com.tencent.mqq", Value::object());
    const auto& calls = ShareService::shared().log().calls();
    // At least two calls are required so calls.size() - 2 cannot wrap around.
    ASSERT_EQ(calls.size() >= 2, true);
    EXPECT_EQ(calls[calls.size() - 2].arguments["url"], "wx0000://oauth?code=1");
    EXPECT_EQ(calls.back().arguments["sourceApplication"], "com.tencent.mqq");
    // The source-application entry also passes a weChatDelegate flag, set to true.
    EXPECT_EQ(calls.back().arguments["weChatDelegate"], true);

    // -1 means the handler has not run; it must have been called with 0 before the next line, with
    // no time advanced.
    int fetchResult = -1;
    delegate->applicationDidReceiveRemoteNotificationFetchCompletionHandler(application, { { "aps", "x" } }, [&](int result) { fetchResult = result; });
    EXPECT_EQ(fetchResult, 0);
    // The payload reaches handleRemoteNotification unchanged.
    EXPECT_EQ(PushService::shared().log().last("handleRemoteNotification")->arguments["payload"], (Value { { "aps", "x" } }));
}
