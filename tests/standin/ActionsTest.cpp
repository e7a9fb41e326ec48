#include "tests/standin/StandinFixture.h"

using Actions = StandinFixture;

// Every action of the protocol answers a logged-in device with its result
// and the reply keys that the app reads.
TEST_F(Actions, EveryActionAnswersWithTheKeysTheAppReads)
{
    const std::string phone = "13600000000";
    signUp(phone, "secret12", device(1));

    // Each case is an action, its extra form fields (the account is added in the loop) and the
    // keys its reply must hold; an empty key list checks only status and result. Its 26 actions
    // and the five named after the loop make the table's 31.
    static const struct {
        const char* action;
        Fields fields;
        std::vector<const char*> keys;
    } cases[] = {
        { "getConfig", {}, { "config" } },
        { "myMoney", {}, { "userMoney", "friendShareGain", "todayGain", "friendCount" } },
        { "hongbaoShareCount", {}, {} },
        { "findShareLijinTotal", {}, { "shareLijinTotal" } },
        { "getShareLijinTotal", {}, {} },
        { "myDetailInfo", {}, { "info" } },
        { "submitDetailInfo", { { "nickname", "小明" }, { "sex", "1" }, { "address", "北京市海淀区" } }, {} },
        { "getMyShareDetail", {}, { "friendShareRate", "share_friend_1", "share_friend_2", "share_friend_3", "share_lijin_1", "share_lijin_2", "share_lijin_3", "inviteKey" } },
        { "hotAppads", {}, { "appads", "huoDongList" } },
        { "getMissionList", {}, { "list" } },
        { "appadForSingle", { { "appId", "101" } }, { "appad" } },
        { "getDuibaLoginUrl", { { "redirect", "http://mall.example/crecord/record" } }, { "url" } },
        { "getUserMessages", {}, { "systemMsgList" } },
        { "getMyLijinRecordByIndex", { { "index", "0" } }, { "list" } },
        { "appads", { { "index", "0" } }, { "appads" } },
        { "myAppads", {}, { "appads" } },
        { "wxinShareAdList", { { "index", "0" } }, { "ads" } },
        { "iosAdList", {}, { "adList" } },
        { "iosAdClick", { { "adId", "301" } }, {} },
        { "getIosLotteryInfo", {}, { "times" } },
        { "getMissionLijinToGain", {}, { "lijin" } },
        { "lijinDuihuanItems", {}, { "items" } },
        { "getDuiHuanItemInfoDetail", { { "itemId", "1" } }, { "item" } },
        { "lijinDuiHuan", { { "itemId", "3" }, { "count", "1" }, { "aliName", "张三" }, { "aliAccount", "zs@example.com" } }, {} },
        { "myDuiHuanJiLu", {}, { "jiluForE" } },
        { "logout", {}, {} },
    };
    // The cases share one account in table order, so each one's effects carry into the next, and
    // logout is last because it ends the session the others are posted with.
    for (const auto& test : cases) {
        Fields fields = test.fields;
        fields["account"] = phone;
        Answer answer = post(test.action, fields, device(1));
        EXPECT_EQ(answer.status, 200) << test.action;
        EXPECT_EQ(answer.result(), 10000) << test.action;
        for (const char* key : test.keys)
            EXPECT_TRUE(answer.body.contains(key)) << test.action << " lacks " << key;
    }
    // register, invite, modifyPassword, login and doIosLottery have tests of their own.
    EXPECT_EQ(standin::ActionTable::standard().size(), 31u);
}

TEST_F(Actions, ServerJudgesTasksDrawsAndPayouts)
{
    const std::string phone = "13600000001";
    signUp(phone, "secret12", device(1));
    auto call = [&](const std::string& action, Fields fields = {}) {
        fields["account"] = phone;
        return post(action, fields, device(1));
    };
    // Finds the mission of type 1; if none is listed it returns a null value, on which the .at
    // calls below throw and fail the test.
    auto profileTask = [&] {
        Answer tasks = call("getMissionList");
        for (const auto& task : tasks.body.at("list")) {
            if (task.at("type") == 1)
                return task;
        }
        return nlohmann::json();
    };

    EXPECT_EQ(profileTask().at("complete"), 0);
    double toGain = call("getMissionLijinToGain").body.at("lijin").get<double>();
    ASSERT_EQ(call("submitDetailInfo", { { "nickname", "小明" }, { "sex", "2" }, { "address", "上海" } }).result(), 10000);
    EXPECT_EQ(profileTask().at("complete"), 1);
    EXPECT_EQ(profileTask().at("stepCountDone"), 1);
    // Completing the profile task takes 0.5 off what is left to gain.
    EXPECT_DOUBLE_EQ(call("getMissionLijinToGain").body.at("lijin").get<double>(), toGain - 0.5);
    EXPECT_EQ(call("myDetailInfo").body.at("info").at("sex"), "2");

    // The first click on the ad pays; later clicks still open its page.
    EXPECT_EQ(call("iosAdClick", { { "adId", "301" } }).result(), 10000);
    EXPECT_EQ(call("iosAdClick", { { "adId", "301" } }).result(), 10000);
    // An unknown ad id is refused with 10001.
    EXPECT_EQ(call("iosAdClick", { { "adId", "999" } }).result(), 10001);
    // 3 from registering, 0.5 for the profile task and 0.20 for the one paying click make 3.7.
    EXPECT_DOUBLE_EQ(call("myMoney").body.at("userMoney").at("lijin").get<double>(), 3.7);

    Fields payout { { "itemId", "1" }, { "count", "1" }, { "aliName", "张三" }, { "aliAccount", "zs@example.com" } };
    EXPECT_EQ(call("lijinDuiHuan", payout).result(), 18002) << "10 yuan is more than the balance";
    payout["itemId"] = "42";
    EXPECT_EQ(call("lijinDuiHuan", payout).result(), 18001) << "no such item";
    payout["itemId"] = "3";
    // Item 3 costs 2.0, within the 3.7 balance, and this takes its only piece.
    EXPECT_EQ(call("lijinDuiHuan", payout).result(), 10000);
    EXPECT_EQ(call("lijinDuiHuan", payout).result(), 18003) << "its one piece is gone";
    EXPECT_EQ(call("getDuiHuanItemInfoDetail", { { "itemId", "3" } }).body.at("item").at("countRemain"), 0);

    // A new account has three draws; each answers a prize index from 0 to 8, and a fourth is
    // refused with 71001.
    EXPECT_EQ(call("getIosLotteryInfo").body.at("times"), 3);
    for (int draw = 0; draw < 3; ++draw) {
        int prize = call("doIosLottery").result();
        EXPECT_GE(prize, 0);
        EXPECT_LE(prize, 8);
    }
    EXPECT_EQ(call("doIosLottery").result(), 71001);
    EXPECT_EQ(call("getIosLotteryInfo").body.at("times"), 0);

    // Only the accepted payout is recorded, at its price of 2.0.
    auto records = call("myDuiHuanJiLu").body.at("jiluForE");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("state"), 6) << "under review";
    EXPECT_DOUBLE_EQ(records[0].at("itemPrice").get<double>(), 2.0);
    EXPECT_EQ(records[0].at("aliName"), "张三");
    // The payout request also leaves a system message, expected first in the list.
    EXPECT_EQ(call("getUserMessages").body.at("systemMsgList")[0].at("title"), "提现申请已提交");
}
