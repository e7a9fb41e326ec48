/*
 * Exercises the personal centre screen: its header and badge drawn from the archived login
 * summary, and the screen each row pushes. It also covers the mall-records row, which needs a
 * signed address from the server, and the logout confirmation. A fixture subclass adds helpers to
 * open the centre and to fetch or tap a row by section and index. Each case seeds the archive or
 * the defaults, then checks both what is shown and what is stored afterwards.
 */
#include "tests/personal/PersonalTest.h"

#include "account/FirstCustomCell.h"
#include "account/LoginViewController.h"
#include "account/MoneyRecordController.h"
#include "account/MyInfoDetailController.h"
#include "account/PersonCenterController.h"
#include "account/ProblemController.h"
#include "account/SecCustomCell.h"
#include "account/SystemMessageController.h"
#include "account/ThirdCustomCell.h"
#include "platform/services/PushService.h"
#include "rewards/CreditWebViewController.h"
#include "rewards/ExchangeResultController.h"
#include "server/KeychainIDFA.h"
#include "support/MyTool.h"

#include <fstream>
#include <typeindex>

using namespace platform;
using namespace personal_test;

namespace {

// In the centre, section 0 holds the header and six entry rows and section 1 holds the logout row,
// as the tests below check.
class PersonCentre : public PersonalScreens {
protected:
    std::shared_ptr<PersonCenterController> openCentre() { return app->open(std::make_shared<PersonCenterController>()); }
    std::shared_ptr<TableViewCell> row(const std::shared_ptr<PersonCenterController>& centre, int section, int index)
    {
        return centre->tableView()->cellForRowAtIndexPath(IndexPath::forRow(index, section));
    }
    // Returns false when there is no cell or the tap reaches nothing, so callers can ASSERT on it.
    bool tapRow(const std::shared_ptr<PersonCenterController>& centre, int section, int index)
    {
        auto cell = row(centre, section, index);
        return cell && app->tap(cell);
    }
};

}

TEST_F(PersonCentre, HeaderAndBadgeFollowTheArchiveOnEveryVisit)
{
    start();
    static const struct {
        const char* name;
        const char* file; // raw bytes to store instead of a summary; nullptr: none
        OptionalValue info;
        const char* balance;
        const char* friends;
        const char* today;
        const char* badge;
    } cases[] = {
        { "no archive", nullptr, std::nullopt, "￥0.00", "0", "￥0.00", "待完善" },
        { "balance", nullptr, Value { { "lijin", 12.5 }, { "friendCount", 3 }, { "todayGain", 0 }, { "detailInfo", 0 } }, "￥12.50", "3", "￥0.00", "待完善" },
        { "numeric texts", nullptr, Value { { "lijin", "0.126" }, { "friendCount", "2.9" }, { "todayGain", 7.8 }, { "detailInfo", 1 } }, "￥0.13", "2", "￥7.80", "" },
        { "damaged archive", "not an archive", std::nullopt, "￥0.00", "0", "￥0.00", "待完善" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // start() runs once for all these cases, so the archive left by the last case is removed
        // here.
        std::filesystem::remove(FileManager::getFilePath());
        // A case seeds either a real archive or raw bytes, never both; raw bytes check that an
        // unreadable archive gives the same defaults as none.
        if (c.info)
            archive(*c.info);
        if (c.file)
            std::ofstream(FileManager::getFilePath()) << c.file;

        auto centre = openCentre();
        EXPECT_EQ(centre->title(), "个人中心");
        auto header = std::dynamic_pointer_cast<FirstCustomCell>(row(centre, 0, 0));
        ASSERT_TRUE(header);
        // The expected texts show how the values are read. The text 0.126 is rounded to two
        // places, giving ￥0.13, while 2.9 friends shows 2, cut rather than rounded. A detailInfo
        // of 1 clears the badge, and 0 or no archive shows it.
        EXPECT_EQ(labelTexts(header), (std::vector<std::string> { "当前礼金", "当前好友", "今日收益", c.balance, c.friends, c.today }));
        for (int index = 1; index <= 6; ++index) {
            auto entry = std::dynamic_pointer_cast<SecCustomCell>(row(centre, 0, index));
            ASSERT_TRUE(entry);
            // index - 1 because row 0 is the header, so entry rows 1 to 6 take names 0 to 5 of
            // textArray.
            EXPECT_EQ(entry->nameLabel()->text(), centre->textArray()[static_cast<std::size_t>(index - 1)]);
            EXPECT_EQ(entry->lastLabel()->text(), index == 1 ? c.badge : "");
        }
        EXPECT_TRUE(std::dynamic_pointer_cast<ThirdCustomCell>(row(centre, 1, 0)));
        // The centre reads the archive and never writes it.
        EXPECT_EQ(archiveExists(), c.info || c.file);
        // Popping ends this visit, so the next case opens a new centre on the same app.
        app->navigationController()->popViewControllerAnimated(false);
        app->runUntilIdle();
    }
}

TEST_F(PersonCentre, EachRowOpensItsScreen)
{
    start();
    // The mall's page loads from the loopback server too.
    server.replyToAction("getDuibaLoginUrl", json({ { "url", server.url("/mall/autoLogin?sign=1") } }));
    auto centre = openCentre();
    static const struct {
        int row;
        std::type_index screen;
    } cases[] = {
        { 0, typeid(PersonCenterController) },
        { 1, typeid(MyInfoDetailController) },
        { 2, typeid(SystemMessageController) },
        { 3, typeid(ExchangeResultController) },
        { 4, typeid(CreditWebViewController) },
        { 5, typeid(MoneyRecordController) },
        { 6, typeid(ProblemController) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(tapRow(centre, 0, c.row));
        auto top = app->topScreen();
        const auto& shown = *top; // typeid of a plain reference, not of a call to the pointer's operator*
        EXPECT_EQ(std::type_index(typeid(shown)), c.screen);
        // Row 0, the header, pushes nothing, so the stack stays at root plus centre; every other
        // row adds one screen on top of the centre.
        EXPECT_EQ(app->navigationController()->viewControllers().size(), c.row == 0 ? 2u : 3u);
        EXPECT_TRUE(app->visibleAlerts().empty());
        // Goes back to the centre without popping it, so the same centre serves every row.
        app->navigationController()->popToViewController(centre.get(), false);
        app->advance(2s); // past the overlays and toasts the screens showed
    }

    // The mall's exchange records open on the address the server signs for them.
    auto asked = server.requestsToAction("getDuibaLoginUrl");
    // One request in all, because only row 4 asks for the address.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form()["redirect"], "http://www.duiba.com.cn/crecord/record");
    // The account is the number start() signed in with.
    EXPECT_EQ(asked[0].form()["account"], "13800138000");
}

TEST_F(PersonCentre, MallRecordsWithoutAnAddressStayOnTheCentre)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "failed request", failure() },
        { "no url", json({ { "result", 10000 } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        server.replyToAction("getDuibaLoginUrl", c.reply);
        auto centre = openCentre();
        // Without an address no web screen is pushed, and both causes show the same network
        // overlay.
        ASSERT_TRUE(tapRow(centre, 0, 4));
        EXPECT_EQ(app->topScreen(), centre);
        EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
    }
}

TEST_F(PersonCentre, LogoutPaths)
{
    static const struct {
        const char* name;
        const char* answer;
        std::optional<ScriptedReply> reply;
        bool loggedOut;
    } cases[] = {
        { "cancel", "取消", std::nullopt, false },
        { "confirm, 10000", "确定", json({ { "result", 10000 } }), true },
        { "confirm, 10000 as text", "确定", json({ { "result", "10000" } }), true },
        { "confirm, other code", "确定", json({ { "result", 10001 } }), false },
        { "confirm, no result", "确定", json(Value::object()), false },
        { "confirm, failed request", "确定", failure(), false },
    };
    // Logout must clear the first set of keys and leave the second set alone; lijin in the
    // defaults is kept even when the user leaves.
    const char* removed[] = { "isLogined", "phoneNumber", "aliName", "aliAccount" };
    const char* kept[] = { "isGuided", "lijin", "currentProvince", "currentCity" };
    // Success is read from result as either the number or the text 10000. Any other code, a
    // missing result or a failed request leaves the user signed in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is a fixture member that lives across cases, unlike the app, so its request
        // log is cleared by hand.
        server.clearRequests();
        start();
        if (c.reply)
            server.replyToAction("logout", *c.reply);
        for (const char* key : { "aliName", "aliAccount", "lijin", "currentProvince", "currentCity" })
            app->setDefault(key, Value(std::string("value of ") + key));
        // An archive is written so the checks below can show that logout leaves the summary and
        // its lijin untouched.
        archive({ { "lijin", 12.5 } });
        // The device id is read before logout so it can be compared after.
        auto deviceId = KeychainIDFA::getIdfaString();
        std::weak_ptr<PersonCenterController> centre = openCentre();

        // The button of the logout row is only a picture: the tap reaches the row.
        auto logoutRow = std::dynamic_pointer_cast<ThirdCustomCell>(row(centre.lock(), 1, 0));
        ASSERT_TRUE(logoutRow);
        // Tapping the button's centre in window coordinates goes through the real hit test, not a
        // direct call on the row.
        ASSERT_TRUE(app->tapPoint(UIDriver::centerInWindow(*logoutRow->exitButton())));
        ASSERT_EQ(app->visibleAlerts().size(), 1u);
        auto alert = app->visibleAlerts().front();
        EXPECT_EQ(alert->title(), "您确定要退出账号吗?");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "确定", "取消" }));
        ASSERT_TRUE(app->tapAlertButton(c.answer));
        app->advance(200ms); // past the overlay's fade

        EXPECT_EQ(server.requestsToAction("logout").size(), c.reply ? 1u : 0u);
        EXPECT_FALSE(app->overlayShown());
        // The centre is freed only on success, because success replaces the root with a login
        // navigation stack.
        EXPECT_EQ(centre.expired(), c.loggedOut);
        auto login = std::dynamic_pointer_cast<BaseNavigationController>(app->rootViewController());
        if (c.loggedOut) {
            ASSERT_TRUE(login);
            EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(login->viewControllers().front()));
            // The push alias takes the value 111 only on a successful logout; every other path
            // must leave it different.
            EXPECT_EQ(PushService::shared().alias(), "111");
        } else {
            EXPECT_EQ(app->topScreen(), centre.lock());
            EXPECT_NE(PushService::shared().alias(), "111");
        }
        for (const char* key : removed)
            EXPECT_EQ(MyTool::getObjectForKey(key).has_value(), !c.loggedOut) << key;
        for (const char* key : kept)
            EXPECT_TRUE(MyTool::getObjectForKey(key).has_value()) << key;
        // The archive survives every path, including a successful logout.
        ASSERT_TRUE(archived());
        EXPECT_EQ(archived()->lijin(), 12.5);
        EXPECT_EQ(KeychainIDFA::getIdfaString(), deviceId);
    }
}
