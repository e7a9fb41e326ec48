#include "tests/profit/ProfitFixture.h"

using namespace platform;

namespace {

struct Amounts {
    double lijin;
    double friendShareGain;
    double todayGain;
    double friendCount;
};

Amounts amountsOf(const LoginInfo& info)
{
    return { info.lijin(), info.friendShareGain(), info.todayGain(), info.friendCount() };
}

void expectAmounts(const LoginInfo& info, const Amounts& expected)
{
    EXPECT_EQ(info.lijin(), expected.lijin);
    EXPECT_EQ(info.friendShareGain(), expected.friendShareGain);
    EXPECT_EQ(info.todayGain(), expected.todayGain);
    EXPECT_EQ(info.friendCount(), expected.friendCount);
}

}

// Each visit's balance reply sets the strip and the archived summary; what a reply does
// not carry (all of it, when the request fails) keeps the values shown and stored before,
// never zero.
TEST_F(ProfitTab, BalanceReplySetsTheStripAndTheArchive)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
        const char* total;
        const char* today;
        Amounts archived;
    } visits[] = {
        // Amounts travel in single precision, as the strip reads them.
        { "full reply", json(R"({"userMoney":{"lijin":12.5},"friendShareGain":"1.5","todayGain":0.3,"friendCount":4})"),
            "12.50", "0.30", { 12.5, 1.5, static_cast<double>(0.3f), 4 } },
        { "failed", failure(), "12.50", "0.30", { 12.5, 1.5, static_cast<double>(0.3f), 4 } },
        { "without the balance", json(R"({"userMoney":{},"friendShareGain":null,"todayGain":"0.8","friendCount":9})"),
            "12.50", "0.80", { 12.5, 1.5, static_cast<double>(0.8f), 9 } },
        { "zero is a value", json(R"({"userMoney":{"lijin":0},"friendShareGain":0,"todayGain":0,"friendCount":0})"),
            "0.00", "0.00", { 0, 0, 0, 0 } },
    };
    launch();
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.name);
        server.replyToAction("myMoney", visit.reply);
        visitAgain();
        EXPECT_EQ(stripText(ProfitView::totalTag), visit.total);
        EXPECT_EQ(stripText(ProfitView::todayTag), visit.today);
        auto archived = readArchive();
        ASSERT_TRUE(archived);
        expectAmounts(*archived, visit.archived);
        // The rest of the summary is the login's and stays.
        EXPECT_EQ(archived->inviteKey(), Value("K7Q2"));
        EXPECT_EQ(archived->detailInfo(), 1);
        if (visit.reply.status != 200) {
            EXPECT_EQ(app->overlayText(), "当前网络不给力呦!");
        }
    }
}

TEST_F(ProfitTab, FirstVisitFailureShowsNoZeroBalance)
{
    server.replyToAction("myMoney", failure());
    launch();
    EXPECT_EQ(stripText(ProfitView::totalTag), "");
    EXPECT_EQ(stripText(ProfitView::todayTag), "");
    auto archived = readArchive();
    ASSERT_TRUE(archived);
    expectAmounts(*archived, amountsOf(*archivedSummary()));
}

// Without a summary from a login there is nothing to keep in step: the strip shows the
// reply and no half-empty summary is written.
TEST_F(ProfitTab, NoArchivedSummaryIsNotCreated)
{
    server.replyToAction("myMoney", json(R"({"userMoney":{"lijin":7},"friendShareGain":1,"todayGain":2,"friendCount":3})"));
    launch(TestApp::screen568, false);
    EXPECT_EQ(stripText(ProfitView::totalTag), "7.00");
    EXPECT_EQ(stripText(ProfitView::todayTag), "2.00");
    EXPECT_FALSE(readArchive());
    visitAgain();
    EXPECT_FALSE(readArchive());
}
