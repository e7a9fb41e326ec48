#include "tests/e2e/AppAgainstStandin.h"

#include "account/PersonCenterController.h"
#include "platform/foundation/NotificationCenter.h"
#include "rewards/CreditWebView.h"
#include "rewards/CreditWebViewController.h"

namespace {

const std::string mallPhone = "13900139001";
const std::string mallPassword = "pelmora2016";

// A signed-in user on the profit tab, with the stand-in's mall site behind 兑换.
class MallWalk : public AppAgainstStandin {
protected:
    void SetUp() override
    {
        AppAgainstStandin::SetUp();
        launch();
        ASSERT_TRUE(registerAccount(mallPhone, mallPassword));
        ASSERT_TRUE(logIn(mallPhone, mallPassword));
    }
    std::shared_ptr<CreditWebViewController> mall() const { return m_app.topScreenAs<CreditWebViewController>(); }
    std::size_t depth() const { return m_app.navigationController()->viewControllers().size(); }
    std::string site(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_server->port()) + "/standin/mall" + path; }
};

}

// From 兑换 on the profit tab (the panel's tag-3 button over the caption) through the
// mall's pages by their links: a new page, back with the page below loaded again, back to
// the first page, and the login link that asks the app rather than the web.
TEST_F(MallWalk, WalksTheMallFromTheProfitTab)
{
    ASSERT_TRUE(play("tap tag 3\nwait 2\nshot mall-home"));
    auto home = mall();
    ASSERT_TRUE(home) << m_app.describeScreen();
    EXPECT_EQ(home->title(), "积分商城");
    EXPECT_EQ(home->webView()->request().url, site("/index"));
    // The auto-login address logged the account in: the registration bonus in points.
    EXPECT_TRUE(showsText("我的积分:300")) << m_app.describeScreen();
    ASSERT_EQ(depth(), 2u);

    ASSERT_TRUE(play("tap text 视频会员月卡\nwait 2\nshot mall-item"));
    auto item = mall();
    ASSERT_NE(item, home);
    EXPECT_EQ(item->title(), "视频会员月卡");
    EXPECT_EQ(item->webView()->request().url, site("/item?id=2&none"));
    ASSERT_TRUE(item->navigationItem().rightBarButtonItem());
    EXPECT_EQ(item->navigationItem().rightBarButtonItem()->title(), "分享");
    EXPECT_EQ(item->shareSubtitle(), "热门剧集抢先看");

    ASSERT_TRUE(play("tap text 返回首页并刷新\nwait 2"));
    EXPECT_EQ(mall(), home);
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(home->webView()->request().url, site("/index?none"));

    ASSERT_TRUE(play("tap text 话费充值 10元\nwait 2\ntap text 兑换记录\nwait 2\nshot mall-record"));
    EXPECT_EQ(depth(), 4u);
    EXPECT_EQ(mall()->title(), "兑换记录");
    EXPECT_TRUE(showsText("还没有兑换记录")) << m_app.describeScreen();
    ASSERT_TRUE(play("tap text 回到商城首页\nwait 2"));
    EXPECT_EQ(mall(), home);
    EXPECT_EQ(depth(), 2u);

    auto owner = std::make_shared<int>(0);
    std::vector<platform::Value> clicks;
    platform::NotificationCenter::defaultCenter().addObserver(owner, "duiba-login-click", nullptr, [&](const platform::Notification& note) { clicks.push_back(note.userInfo); });
    ASSERT_TRUE(play("tap text 切换账号\nwait 1"));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("currentUrl"), site("/index?none"));
    EXPECT_EQ(clicks[0].at("webView"), CreditWebView::handle(home->webView().get()));
    EXPECT_EQ(mall(), home);
    EXPECT_EQ(home->webView()->request().url, site("/index?none"));
}

// The personal centre's exchange-record row lands on the mall's record page, logged in.
TEST_F(MallWalk, TheCentresRecordRowLandsOnTheRecordPage)
{
    ASSERT_TRUE(play("tap point 296 42\nwait 2"));
    ASSERT_TRUE(m_app.topScreenAs<PersonCenterController>()) << m_app.describeScreen();
    ASSERT_TRUE(play("tap text 我的兑换\nwait 2"));
    auto record = mall();
    ASSERT_TRUE(record) << m_app.describeScreen();
    EXPECT_EQ(record->title(), "兑换记录");
    EXPECT_EQ(record->webView()->request().url, site("/crecord/record"));
    EXPECT_TRUE(showsText("还没有兑换记录")) << m_app.describeScreen();
}
