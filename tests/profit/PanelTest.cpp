#include "tests/profit/ProfitFixture.h"

#include "account/PersonCenterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UIDriver.h"
#include "rewards/CreditWebViewController.h"
#include "rewards/ExtractViewController.h"
#include "rewards/MissionViewController.h"
#include "support/Toast.h"

#include <typeinfo>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const Color grey = Color::rgb(90, 90, 90);
const Color orange = Color::rgb(252, 99, 37);

}

// The right column offers the friends' commission when there is some, else invites;
// its button reports what it offers.
TEST_F(ProfitTab, InvitationOrCommissionPanel)
{
    static const struct {
        const char* name;
        ScriptedReply commission;
        OptionalValue storedReward;
        const char* text;
        std::size_t greyUpTo;
        std::size_t orangeUpTo;
        const char* picture;
        bool withdraws;
    } cases[] = {
        { "commission", json(R"({"shareLijinTotal":12.5})"), Value(5), "好友分成礼金12.50元", 6, 12, "lijitixian", true },
        { "commission as text", json(R"({"shareLijinTotal":"0.05"})"), std::nullopt, "好友分成礼金0.05元", 6, 11, "lijitixian", true },
        { "none, reward stored", json(R"({"shareLijinTotal":0})"), Value(5), "邀请好友注册立得5元奖励", 6, 12, "yaoqinghaoyou", false },
        { "none, reward stored as text", json(R"({"shareLijinTotal":"0.00"})"), Value("10"), "邀请好友注册立得10元奖励", 6, 12, "yaoqinghaoyou", false },
        { "none, no reward stored", json(R"({"shareLijinTotal":0})"), std::nullopt, "邀请好友注册立得3元奖励", 6, 12, "yaoqinghaoyou", false },
        { "failed", failure(), Value(5), "邀请好友注册立得5元奖励", 6, 12, "yaoqinghaoyou", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        server.replyToAction("findShareLijinTotal", row.commission);
        server.replyToAction("getShareLijinTotal", failure());
        launch();
        // The update check of an earlier launch left the invitation reward.
        app->setDefault("lijin", row.storedReward);
        visitAgain();

        auto label = panel()->shareMoneyLabel();
        EXPECT_EQ(label->text(), row.text);
        ASSERT_TRUE(label->attributedText());
        const auto& shown = *label->attributedText();
        for (std::size_t i = 0; i < shown.length(); ++i) {
            std::optional<Color> expected = i < row.greyUpTo ? grey : i < row.orangeUpTo ? std::optional(orange) : std::nullopt;
            EXPECT_EQ(shown.colorAt(i), expected) << i;
        }
        EXPECT_EQ(imageName(panel()->shareBtn()->currentBackgroundImage()), row.picture);

        // Tag 7 takes the commission; tag 5 is the invitation share, which takes nothing.
        ASSERT_TRUE(app->tap(panel()->shareBtn()));
        EXPECT_EQ(sent("getShareLijinTotal"), row.withdraws ? 1u : 0u);
        app.reset();
    }
}

TEST_F(ProfitTab, CommissionWithdrawal)
{
    server.replyToAction("findShareLijinTotal", json(R"({"shareLijinTotal":12.5})"));
    server.replyToAction("getShareLijinTotal", json(R"({"result":10000})").heldUntilReleased());
    launch();
    auto button = panel()->shareBtn();
    ASSERT_TRUE(UIDriver::tap(button));
    auto loading = Toast::shareInstance()->loadingView();
    ASSERT_TRUE(loading && loading->window());
    EXPECT_TRUE(UIDriver::findViewWithText(loading, "正在提取中"));

    // The server has moved the commission into the balance: nothing is left to take.
    server.replyToAction("findShareLijinTotal", json(R"({"shareLijinTotal":0})"));
    server.release(path("getShareLijinTotal"));
    ASSERT_TRUE(app->runUntil([&] { return !loading->window(); }));
    EXPECT_EQ(app->toastText(), "已将好友礼金提取到个人账户中");
    app->runUntilIdle();
    EXPECT_EQ(panel()->shareMoneyLabel()->text(), "邀请好友注册立得3元奖励");
    // Only the commission is asked again; the strip waits for the next visit.
    EXPECT_EQ(sent("findShareLijinTotal"), 2u);
    EXPECT_EQ(sent("myMoney"), 1u);

    static const ScriptedReply refusals[] = { json(R"({"result":10001})"), failure() };
    for (const auto& refusal : refusals) {
        server.replyToAction("findShareLijinTotal", json(R"({"shareLijinTotal":3})"));
        server.replyToAction("getShareLijinTotal", refusal);
        visitAgain();
        std::size_t asked = sent("findShareLijinTotal");
        ASSERT_TRUE(app->tap(panel()->shareBtn()));
        EXPECT_FALSE(Toast::shareInstance()->loadingView()->window());
        EXPECT_EQ(app->toastText(), "网络不给力,请稍后再试");
        EXPECT_EQ(sent("findShareLijinTotal"), asked);
    }
}

// A pending reward of 0 takes the red badge away for the life of the panel.
TEST_F(ProfitTab, PendingRewardAndItsBadge)
{
    static const struct {
        ScriptedReply reply;
        const char* text;
        bool badge;
    } visits[] = {
        { json(R"({"lijin":3})"), "3.00元", true },
        { json(R"({"lijin":"0.5"})"), "0.50元", true },
        { json(R"({"lijin":"0"})"), "0.00元", false },
        { json(R"({"lijin":5})"), "5.00元", false },
        { failure(), "0.00元", false },
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.text);
        server.replyToAction("getMissionLijinToGain", visit.reply);
        if (app)
            visitAgain();
        else
            launch();
        EXPECT_EQ(panel()->missionMoneyLabel()->text(), visit.text);
        EXPECT_EQ(static_cast<bool>(panel()->redImageView()->image()), visit.badge);
    }
}

TEST_F(ProfitTab, AdRowShowsTheAdOrItsPlaceholder)
{
    server.replyToAction("iosAdList", json(R"({"adList":[{"id":35,"content":"试玩三分钟","logo":"/logo.png"}]})"));
    launch();
    EXPECT_EQ(panel()->desLabel()->text(), "试玩三分钟");
    EXPECT_EQ(panel()->adverImgView()->imageURL(), "/logo.png");
    EXPECT_FALSE(panel()->placeImageView()->image());
    EXPECT_EQ(profit()->model(), panel()->model());

    server.replyToAction("iosAdList", json(R"({"adList":[]})"));
    visitAgain();
    EXPECT_FALSE(profit()->model());
    EXPECT_EQ(imageName(panel()->placeImageView()->image()), "adverPlacevi.jpg");
    EXPECT_EQ(panel()->desLabel()->text(), "");
    EXPECT_FALSE(panel()->adverImgView()->image());
}

// Each of the panel's buttons, and the right bar button, opens its own screen, or its
// own cover over the window, or asks the server for what it shows.
TEST_F(ProfitTab, TagRouting)
{
    static const struct {
        int tag;
        const char* opens;
        const char* asks;
        bool covers;
    } cases[] = {
        { MyMiddleView::adTag, nullptr, nullptr, true },
        { MyMiddleView::luckyDrawTag, nullptr, "getIosLotteryInfo", true },
        { MyMiddleView::mallTag, typeid(CreditWebViewController).name(), "getDuibaLoginUrl", false },
        { MyMiddleView::payoutTag, typeid(ExtractViewController).name(), nullptr, false },
        { MyMiddleView::inviteTag, nullptr, "getConfig", false },
        { MyMiddleView::taskTag, typeid(MissionViewController).name(), nullptr, false },
        { 0, typeid(PersonCenterController).name(), nullptr, false },
    };
    server.replyToAction("iosAdList", json(R"({"adList":[{"id":35,"content":"广告"}]})"));
    server.replyToAction("getDuibaLoginUrl", json(R"({"url":"http://mall.example/login?sig=1"})"));
    launch();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        server.clearRequests();
        if (row.tag)
            ASSERT_TRUE(app->tapTag(row.tag, panel()));
        else
            ASSERT_TRUE(app->tap(profitStack()->navigationBar().rightView()));
        app->advance(1s);
        auto top = app->topScreen();
        ASSERT_TRUE(top);
        const ViewController& shown = *top;
        if (row.opens) {
            EXPECT_EQ(typeid(shown).name(), std::string(row.opens));
            EXPECT_EQ(profitStack()->viewControllers().size(), 2u);
            profitStack()->popToRootViewControllerAnimated(false);
            app->runUntilIdle();
        } else {
            EXPECT_EQ(top, profit());
        }
        if (row.asks) {
            EXPECT_EQ(sent(row.asks), 1u);
        }
        auto cover = profit()->coverView();
        EXPECT_EQ(cover && cover->window(), row.covers);
        // What its close button does, before the next tap.
        profit()->cl();
    }
}

// Other screens reach the mall through the shell; the mall page always goes onto the
// profit tab's stack, on top of whatever it shows.
TEST_F(ProfitTab, ExchangePushesOntoTheProfitStack)
{
    server.replyToAction("getDuibaLoginUrl", json(R"({"url":"http://mall.example/login?sig=2"})"));
    launch();
    auto exchangeFromShell = [&] {
        auto root = std::dynamic_pointer_cast<ProfitViewController>(profitStack()->viewControllers().front());
        ASSERT_TRUE(root);
        root->exchange();
        EXPECT_EQ(app->overlayText(), "加载中");
        app->runUntilIdle();
        app->advance(1s);
    };
    auto expectMallOnTop = [&](std::size_t depth) {
        const auto& stack = profitStack()->viewControllers();
        ASSERT_EQ(stack.size(), depth);
        auto mall = std::dynamic_pointer_cast<CreditWebViewController>(stack.back());
        ASSERT_TRUE(mall);
        EXPECT_EQ(mall->url(), "http://mall.example/login?sig=2");
        EXPECT_FALSE(app->overlayShown());
    };

    // From the friends tab: the profit tab's stack grows behind it.
    ASSERT_TRUE(tapTab(3));
    exchangeFromShell();
    EXPECT_EQ(shell()->selectedIndex(), 3u);
    expectMallOnTop(2);
    EXPECT_FALSE(server.requestsTo(path("getDuibaLoginUrl")).front().form().contains("redirect"));
    profitStack()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(tapTab(0));

    // From the task list, which lies on the profit tab's own stack.
    ASSERT_TRUE(app->tapTag(MyMiddleView::taskTag, panel()));
    app->advance(1s);
    exchangeFromShell();
    expectMallOnTop(3);
    EXPECT_TRUE(std::dynamic_pointer_cast<MissionViewController>(profitStack()->viewControllers()[1]));

    // No address: the spinner turns into the timed text and nothing is pushed.
    static const ScriptedReply missing[] = { failure(), json(R"({"url":""})"), json("{}") };
    for (const auto& reply : missing) {
        server.replyToAction("getDuibaLoginUrl", reply);
        profit()->exchange();
        app->runUntilIdle();
        EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
        EXPECT_EQ(profitStack()->viewControllers().size(), 3u);
        app->advance(5s);
    }
}

// Replies and the withdrawal's end that come after the shell is gone (a logout) touch
// nothing of it and write nothing to the archive.
TEST_F(ProfitTab, LateRepliesLeaveAReleasedScreenAlone)
{
    server.replyToAction("findShareLijinTotal", json(R"({"shareLijinTotal":4})"));
    launch();
    for (const char* action : { "iosAdList", "getMissionLijinToGain", "myMoney", "findShareLijinTotal", "getShareLijinTotal", "getDuibaLoginUrl" })
        server.replyToAction(action, json(R"({"adList":[{"id":1}],"lijin":9,"userMoney":{"lijin":99},"todayGain":9,"friendShareGain":9,"friendCount":9,"shareLijinTotal":0,"result":10000,"url":"http://mall.example/x"})").heldUntilReleased());
    ASSERT_TRUE(UIDriver::tap(panel()->shareBtn()));
    profit()->exchange();
    shell()->setSelectedIndex(1);
    shell()->setSelectedIndex(0);

    std::weak_ptr<ProfitViewController> gone = profit();
    app->window()->setRootViewController(std::make_shared<ViewController>());
    ASSERT_TRUE(app->runUntil([&] { return gone.expired(); }));

    for (const char* action : { "iosAdList", "getMissionLijinToGain", "myMoney", "findShareLijinTotal", "getShareLijinTotal", "getDuibaLoginUrl" })
        server.release(path(action));
    app->runUntilIdle();
    auto archived = readArchive();
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->lijin(), 1);
    EXPECT_EQ(archived->friendCount(), 4);
    // What lay on the window is cleared all the same.
    EXPECT_FALSE(Toast::shareInstance()->loadingView()->window());
    EXPECT_EQ(app->toastText(), "已将好友礼金提取到个人账户中");
    app->advance(1s);
    EXPECT_FALSE(app->overlayShown());
}
