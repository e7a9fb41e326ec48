/*
 * Registers the account-money actions in the ActionTable, all for signed-in accounts, and
 * implements each as a static handler. Each handler opens its own Transaction on the backend's
 * database. Handlers that only read never commit. Those that change accounts (collecting
 * commission, counting a share, drawing) commit once after all their writes. Amounts are read in
 * fen and turned into yuan with Money::yuan for the reply.
 */
#include "tools/standin-server/standin/MoneyActions.h"

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/Money.h"
#include "tools/standin-server/standin/Reply.h"

namespace standin {

namespace {

using nlohmann::json;

// Result codes sent back: NoDrawLeft when the account has no draws left, and BadIndex when the
// page index is rejected.
constexpr int NoDrawLeft = 71001;
constexpr int BadIndex = 10001;


// Friends on each level: invited by the account, by those, and by those again.
std::int64_t friendsOnLevel(Transaction& transaction, const std::string& phone, int level)
{
    // Each level nests one more subquery on inviter. level must be 1 to 3, since it picks
    // sql[level - 1].
    static const char* const sql[3] = {
        "SELECT COUNT(*) FROM accounts WHERE inviter = ?1",
        "SELECT COUNT(*) FROM accounts WHERE inviter IN (SELECT phone FROM accounts WHERE inviter = ?1)",
        ("SELECT COUNT(*) FROM accounts WHERE inviter IN (SELECT phone FROM accounts WHERE inviter IN"
         " (SELECT phone FROM accounts WHERE inviter = ?1))"),
    };
    return transaction.integer(sql[level - 1], phone);
}

}

void MoneyActions::addTo(ActionTable& table)
{
    using Access = ActionTable::Access;
    table.add("myMoney", Access::SignedIn, myMoney);
    table.add("findShareLijinTotal", Access::SignedIn, findShareLijinTotal);
    table.add("getShareLijinTotal", Access::SignedIn, getShareLijinTotal);
    table.add("getMyShareDetail", Access::SignedIn, getMyShareDetail);
    table.add("getMyLijinRecordByIndex", Access::SignedIn, getMyLijinRecordByIndex);
    table.add("hongbaoShareCount", Access::SignedIn, hongbaoShareCount);
    table.add("getIosLotteryInfo", Access::SignedIn, getIosLotteryInfo);
    table.add("doIosLottery", Access::SignedIn, doIosLottery);
}

json MoneyActions::myMoney(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    Transaction transaction(backend.database());
    json reply = Reply::result(Success);
    reply["userMoney"] = { { "lijin", Money::yuan(Ledger::balance(transaction, phone)) } };
    // Sums the commission earned on all three levels, whether collected or not; the pending amount
    // is kept apart from these.
    reply["friendShareGain"] = Money::yuan(transaction.integer(
        "SELECT commission_1 + commission_2 + commission_3 FROM accounts WHERE phone = ?1", phone));
    reply["todayGain"] = Money::yuan(Ledger::todayGain(transaction, phone));
    // friendCount counts direct invitees only.
    reply["friendCount"] = friendsOnLevel(transaction, phone, 1);
    return reply;
}

json MoneyActions::findShareLijinTotal(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    json reply = Reply::result(Success);
    reply["shareLijinTotal"] = Money::yuan(transaction.integer(
        "SELECT commission_pending FROM accounts WHERE phone = ?1", request.account()));
    return reply;
}

json MoneyActions::getShareLijinTotal(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    Transaction transaction(backend.database());
    // The read, the zeroing and the credit share one transaction committed together, so pending
    // commission moves into the balance once. A pending amount of 0 credits nothing but still
    // answers Success.
    std::int64_t pending = transaction.integer("SELECT commission_pending FROM accounts WHERE phone = ?1", phone);
    transaction.run("UPDATE accounts SET commission_pending = 0 WHERE phone = ?1", phone);
    backend.ledger().creditWithoutCommission(transaction, phone, pending, "好友分成");
    transaction.commit();
    return Reply::result(Success);
}

json MoneyActions::getMyShareDetail(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    Transaction transaction(backend.database());
    auto query = transaction.prepare("SELECT invite_key, commission_1, commission_2, commission_3 FROM accounts WHERE phone = ?1");
    query.bindAll(phone);
    // An account with no row answers Success with no detail fields.
    if (!query.step())
        return Reply::result(Success);
    json reply = Reply::result(Success);
    reply["friendShareRate"] = backend.seed().config.value("friendShareRate", std::string());
    reply["inviteKey"] = query.text(0);
    // query.integer(level) reads columns 1 to 3, commission_1 to commission_3, since column 0 is
    // invite_key.
    for (int level = 1; level <= 3; ++level) {
        reply["share_friend_" + std::to_string(level)] = friendsOnLevel(transaction, phone, level);
        reply["share_lijin_" + std::to_string(level)] = Money::yuan(query.integer(level));
    }
    return reply;
}

json MoneyActions::getMyLijinRecordByIndex(Backend& backend, const ActionRequest& request)
{
    auto index = request.integer("index", 0, ActionRequest::maxPageIndex);
    json list = json::array();
    // An index that is missing or outside 0 to maxPageIndex answers BadIndex with an empty list.
    if (!index) {
        json reply = Reply::result(BadIndex);
        reply["list"] = std::move(list);
        return reply;
    }
    std::int64_t pageSize = backend.seed().settings.pageSize;
    Transaction transaction(backend.database());
    auto query = transaction.prepare("SELECT time, amount, title FROM lijin_records WHERE phone = ?1"
                                     " ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    // Pages count from 0, newest record first. With pageSize 20, index 2 skips 40 records and
    // returns the next 20.
    query.bindAll(request.account(), pageSize, *index * pageSize);
    while (query.step())
        list.push_back({ { "time", query.text(0) }, { "lijin", Money::yuan(query.integer(1)) }, { "title", query.text(2) } });
    json reply = Reply::result(Success);
    reply["list"] = std::move(list);
    return reply;
}

json MoneyActions::hongbaoShareCount(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    // The share is counted and the tasks are settled in one transaction, so a share that reaches a
    // share task's total pays it in the same commit.
    transaction.run("UPDATE accounts SET shares = shares + 1 WHERE phone = ?1", request.account());
    backend.missions().settle(transaction, request.account());
    transaction.commit();
    return Reply::result(Success);
}

json MoneyActions::getIosLotteryInfo(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    json reply = Reply::result(Success);
    reply["times"] = transaction.integer("SELECT draws FROM accounts WHERE phone = ?1", request.account());
    return reply;
}

json MoneyActions::doIosLottery(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    Transaction transaction(backend.database());
    // No draw is taken and nothing is written when draws is 0 or less.
    if (transaction.integer("SELECT draws FROM accounts WHERE phone = ?1", phone) <= 0)
        return Reply::result(NoDrawLeft);
    // The prize index from drawPrize picks the amount from lotteryPrizesFen. The draw is used up
    // and the prize credited with inviters' commission, all in one commit.
    size_t prize = backend.drawPrize(transaction);
    transaction.run("UPDATE accounts SET draws = draws - 1 WHERE phone = ?1", phone);
    backend.ledger().credit(transaction, phone, backend.seed().settings.lotteryPrizesFen[prize], "幸运抽奖");
    transaction.commit();
    // The wheel reads the result as the index of the prize won.
    return Reply::result(static_cast<int>(prize));
}

}
