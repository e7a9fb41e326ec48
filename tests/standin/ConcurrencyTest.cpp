/*
 * Starts six threads, each with its own HTTP client, that register and log in their own account
 * and then all draw and ask for a payout on one shared account from the same device. Atomic
 * counters gather the outcomes; after the joins the test checks that every request was answered,
 * that exactly three draws and one payout went through, and that the shared balance agrees with
 * its lijin records in fen.
 */
#include "tests/standin/StandinFixture.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using Concurrency = StandinFixture;

// Several devices at once: each registers and logs in its own account while
// all of them race for the shared account's three draws and its one payout.
TEST_F(Concurrency, ParallelRequestsAreAllAnsweredAndKeepTheBooksStraight)
{
    const std::string shared = "13700000000";
    signUp(shared, "secret12", device(100));
    constexpr int threads = 6;
    constexpr int drawsPerThread = 2;
    // Prize in fen for each draw result 0 to 8, summed as draws are won to predict the final
    // balance.
    const std::int64_t prizeFen[9] = { 5, 10, 30, 50, 100, 200, 300, 500, 1000 };

    std::vector<std::string> codes;
    // Codes are requested one by one before any thread starts, one for each thread's phone.
    for (int i = 0; i < threads; ++i)
        codes.push_back(smsCode("1370000000" + std::to_string(i + 1)));

    std::atomic<int> unanswered { 0 };
    std::atomic<int> accountsMade { 0 };
    std::atomic<int> drawsWon { 0 };
    std::atomic<int> noDrawLeft { 0 };
    std::atomic<std::int64_t> wonFen { 0 };
    std::atomic<int> payouts { 0 };
    std::atomic<int> payoutsRefused { 0 };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", m_server->port());
            // Signs the fields for the given device and posts them as a form; a failed transport
            // or a non-200 status counts as unanswered and gives -1.
            auto call = [&](const std::string& action, Fields fields, const std::string& uuid) {
                auto result = client.Post(("/app188/" + action + ".kvel").c_str(), encodeForm(signedFields(fields, uuid)),
                    "application/x-www-form-urlencoded");
                if (!result || result->status != 200) {
                    ++unanswered;
                    return -1;
                }
                return nlohmann::json::parse(result->body).value("result", -1);
            };
            std::string own = "1370000000" + std::to_string(i + 1);
            // Short-circuits: login runs only after a successful register, myMoney only after a
            // successful login.
            if (call("register", { { "account", own }, { "password", "secret12" }, { "code", codes[i] } }, device(i)) == 10000
                && call("login", { { "account", own }, { "password", "secret12" } }, device(i)) == 10000
                && call("myMoney", { { "account", own } }, device(i)) == 10000)
                ++accountsMade;
            for (int draw = 0; draw < drawsPerThread; ++draw) {
                // Every thread draws on the shared account from device(100), the device it signed
                // up with, so all use one session.
                int result = call("doIosLottery", { { "account", shared } }, device(100));
                if (result >= 0 && result <= 8) {
                    ++drawsWon;
                    wonFen += prizeFen[result];
                } else if (result == 71001) {
                    ++noDrawLeft;
                }
            }
            int payout = call("lijinDuiHuan", { { "account", shared }, { "itemId", "3" }, { "count", "1" }, { "aliName", "张三" }, { "aliAccount", "zs@example.com" } },
                device(100));
            if (payout == 10000)
                ++payouts;
            else if (payout == 18002 || payout == 18003)
                ++payoutsRefused; // whichever runs short first, the balance or the stock
        });
    }
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(accountsMade, threads);
    EXPECT_EQ(drawsWon, 3) << "a new account has three draws";
    // Twelve draws in all: three win, the other nine are refused with 71001.
    EXPECT_EQ(noDrawLeft, threads * drawsPerThread - 3);
    EXPECT_EQ(payouts, 1) << "the item has one piece in stock";
    EXPECT_EQ(payoutsRefused, threads - 1);

    Answer money = post("myMoney", { { "account", shared } }, device(100));
    // Rounds to whole fen so the sums compare exactly; 3.05 read as 3.0499999 still gives 305.
    std::int64_t balanceFen = std::llround(money.body.at("userMoney").at("lijin").get<double>() * 100);
    // 300 fen of bonus plus the prizes won, less 200 fen for item 3.
    EXPECT_EQ(balanceFen, 300 + wonFen.load() - 200) << "bonus plus prizes less the payout";
    Answer records = post("getMyLijinRecordByIndex", { { "account", shared }, { "index", "0" } }, device(100));
    std::int64_t recordedFen = 0;
    for (const auto& record : records.body.at("list"))
        recordedFen += std::llround(record.at("lijin").get<double>() * 100);
    EXPECT_EQ(records.body.at("list").size(), 5u) << "bonus, three draws, one payout";
    // The records sum to the balance, so no draw or payout changed one without the other.
    EXPECT_EQ(recordedFen, balanceFen);
}
