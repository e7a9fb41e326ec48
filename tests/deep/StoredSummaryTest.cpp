#include "account/FirstCustomCell.h"
#include "account/LoginViewController.h"
#include "account/PersonCenterController.h"
#include "app/MainTabBarController.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "server/KeychainHelper.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;
using testing_support::TestApp;

namespace {

// {"a":{"a":...1...}}, `count` objects deep.
Value nestedValue(int count)
{
    Value value = 1;
    for (int i = 0; i < count; ++i)
        value = Value { { "a", std::move(value) } };
    return value;
}

int depthOfValue(const Value& value)
{
    int deepest = 0;
    if (value.is_structured())
        for (const auto& child : value)
            deepest = std::max(deepest, depthOfValue(child));
    return value.is_structured() ? deepest + 1 : 0;
}

}

// A login reply as deep as the app takes is kept in the account summary, and the
// summary reads back whole wherever it is read: the profit tab brings the balance of
// "myMoney" into it and the personal centre shows that balance. The summary's file
// wraps the reply's values deeper than the reply did.
TEST(StoredSummary, ALoginReplyAtTheLimitReadsBackWhole)
{
    static const struct {
        const char* name;
        Value info; // the reply's "info", besides its balance
        int replyDepth;
    } cases[] = {
        { "invitation key at the limit", { { "inviteKey", nestedValue(98) } }, 100 },
        { "invitation key a level less", { { "inviteKey", nestedValue(97) } }, 99 },
        { "exchange record at the limit", { { "duihuanjilu", Value::array({ { { "itemTitle", nestedValue(96) }, { "count", 1 } } }) } }, 100 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Value info = row.info;
        info["lijin"] = 2;
        const Value reply { { "result", 10000 }, { "info", info }, { "registerTime", "2016-03-05" } };
        ASSERT_EQ(depthOfValue(reply), row.replyDepth);

        LoopbackServer server;
        server.replyToAction("login", ScriptedReply::jsonOf(reply));
        server.replyToAction("myMoney", ScriptedReply::jsonOf({ { "userMoney", { { "lijin", 3 } } }, { "todayGain", 0.5 }, { "friendCount", 4 } }));
        TestApp app;
        server.useAsAppServer();
        app.setDefault("isGuided", Value("YES"));
        app.launch();
        ASSERT_TRUE(app.typeInto(LoginViewController::PhoneTag, "13800138000"));
        ASSERT_TRUE(app.typeInto(LoginViewController::PassWordTag, "secret"));
        ASSERT_TRUE(app.tapTag(LoginViewController::LoginTag));
        app.runUntilIdle();
        ASSERT_TRUE(app.root<MainTabBarController>()) << app.describeScreen();
        ASSERT_EQ(server.requestsTo(LoopbackServer::actionPath("myMoney")).size(), 1u);

        ASSERT_TRUE(app.tap(app.navigationController()->navigationBar().rightView()));
        app.advance(std::chrono::seconds(1));
        auto centre = app.topScreenAs<PersonCenterController>();
        ASSERT_TRUE(centre);
        auto header = std::dynamic_pointer_cast<FirstCustomCell>(centre->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->lijinLabel()->text(), "￥3.00");
        EXPECT_EQ(header->friendLabel()->text(), "4");

        // What the login kept, with the profit tab's update, read as a later launch would.
        auto summary = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
        ASSERT_TRUE(summary) << "the summary the app wrote does not read back";
        EXPECT_EQ(summary->lijin(), 3);
        EXPECT_EQ(summary->todayGain(), 0.5);
        if (row.info.contains("inviteKey")) {
            EXPECT_EQ(summary->inviteKey(), row.info["inviteKey"]);
        } else {
            ASSERT_EQ(summary->duihuanjilu().size(), 1u);
            EXPECT_EQ(summary->duihuanjilu().front()->itemTitle(), row.info["duihuanjilu"][0]["itemTitle"]);
        }
    }
}

// The other stores that keep a value as it was taken in read back a value at the limit:
// the user defaults and a keychain item. A summary holding a value past the limit, which
// this app never writes, reads without that value.
TEST(StoredSummary, StoresReadBackValuesAtTheLimit)
{
    TestApp app;
    const Value deepest = nestedValue(static_cast<int>(BoundedJson::maximumDepth));

    UserDefaults::standard().setObject("probe", deepest);
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().objectForKey("probe"), deepest);

    ASSERT_TRUE(KeychainHelper::save("com.kvel.Tallowick.probe", deepest));
    EXPECT_EQ(KeychainHelper::load("com.kvel.Tallowick.probe"), deepest);

    // A summary file (not one the app wrote) holding a value a level past the limit:
    // that value is not read, the rest is.
    auto info = LoginInfo::modelObjectWithDictionary(Value { { "lijin", 3 } });
    info->setInviteKey(nestedValue(static_cast<int>(BoundedJson::maximumDepth) + 1));
    FileManager::saveObjectWith(*info);
    auto summary = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->lijin(), 3);
    EXPECT_FALSE(summary->inviteKey());
}
