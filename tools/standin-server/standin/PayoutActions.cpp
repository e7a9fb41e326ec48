/*
 * Registers four payout actions and answers each from the database inside its own Transaction: the
 * item list, one item's detail, a payout request and the caller's payout records. The read actions
 * step a prepared query and build a JSON reply under Reply::result(Success). Only lijinDuiHuan
 * writes: it decrements stock, debits the ledger, and adds a payout row and a message row, then
 * commits. Every refusal returns early with a result code, either NotFound or one of the withdraw
 * codes below. Prices are read as integers and passed through Money::yuan on the way out.
 */
#include "tools/standin-server/standin/PayoutActions.h"

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/Money.h"
#include "tools/standin-server/standin/Reply.h"
#include "tools/standin-server/standin/TextRules.h"
#include "tools/standin-server/standin/TimeText.h"

namespace standin {

namespace {

using nlohmann::json;

// Result codes for the payout request; lijinDuiHuan returns one of these three whenever it
// refuses.
enum WithdrawResult : int {
    WithdrawInvalid = 18001,
    WithdrawNotEnoughLijin = 18002,
    WithdrawNotEnoughStock = 18003,
};

// Upper bound for the count field of lijinDuiHuan. The lower bound given with it is 1, so one
// request asks for 1 to 10 pieces.
constexpr std::int64_t maxPiecesPerPayout = 10;
// State written into each new payout row; myDuiHuanJiLu echoes it back in its state field.
constexpr int UnderReview = 6;

}

// Each action is registered with Access::SignedIn. lijinDuiHuan and myDuiHuanJiLu key their rows
// by request.account().
void PayoutActions::addTo(ActionTable& table)
{
    using Access = ActionTable::Access;
    table.add("lijinDuihuanItems", Access::SignedIn, lijinDuihuanItems);
    table.add("getDuiHuanItemInfoDetail", Access::SignedIn, getDuiHuanItemInfoDetail);
    table.add("lijinDuiHuan", Access::SignedIn, lijinDuiHuan);
    table.add("myDuiHuanJiLu", Access::SignedIn, myDuiHuanJiLu);
}

json PayoutActions::lijinDuihuanItems(Backend& backend, const ActionRequest&)
{
    Transaction transaction(backend.database());
    // The request is not read. Rows come back ordered by id, so the list order is stable between
    // calls.
    auto query = transaction.prepare("SELECT id, type, price, title, pic_small FROM items ORDER BY id");
    json items = json::array();
    while (query.step()) {
        items.push_back({
            { "id", query.integer(0) },
            { "type", query.integer(1) },
            { "price", Money::yuan(query.integer(2)) },
            { "title", query.text(3) },
            { "picSmall", query.text(4) },
        });
    }
    json reply = Reply::result(Success);
    reply["items"] = std::move(items);
    return reply;
}

json PayoutActions::getDuiHuanItemInfoDetail(Backend& backend, const ActionRequest& request)
{
    // When request.integer gives no value for itemId, the reply is NotFound, the same as for an id
    // with no row.
    auto id = request.integer("itemId", 0, ActionRequest::maxIdentifier);
    if (!id)
        return Reply::result(NotFound);
    Transaction transaction(backend.database());
    auto query = transaction.prepare("SELECT pic_url, remarks, id, price, title, refresh_time, count, description,"
                                     " count_remain, type FROM items WHERE id = ?1");
    query.bindAll(*id);
    if (!query.step())
        return Reply::result(NotFound);
    json reply = Reply::result(Success);
    // The indices must stay in step with the SELECT list above: 0 is pic_url and 9 is type.
    reply["item"] = {
        { "picUrl", query.text(0) },
        { "remarks", query.text(1) },
        { "id", query.integer(2) },
        { "price", Money::yuan(query.integer(3)) },
        { "title", query.text(4) },
        { "refreshTime", query.text(5) },
        { "count", query.integer(6) },
        { "description", query.text(7) },
        { "countRemain", query.integer(8) },
        { "type", query.integer(9) },
    };
    return reply;
}

json PayoutActions::lijinDuiHuan(Backend& backend, const ActionRequest& request)
{
    // All four fields are read first so that one combined test can refuse the request with
    // WithdrawInvalid. The name may have 1 to 32 characters and the account 1 to 64.
    auto id = request.integer("itemId", 0, ActionRequest::maxIdentifier);
    auto count = request.integer("count", 1, maxPiecesPerPayout);
    std::string aliName = request.text("aliName");
    std::string aliAccount = request.text("aliAccount");
    // A name or account that shows nothing, or runs onto a second line, names nobody to pay.
    if (!id || !count || TextRules::isBlank(aliName) || TextRules::isBlank(aliAccount) || TextRules::hasLineBreak(aliName)
        || TextRules::hasLineBreak(aliAccount) || !TextRules::hasCharacters(aliName, 1, 32)
        || !TextRules::hasCharacters(aliAccount, 1, 64))
        return Reply::result(WithdrawInvalid);

    // The payer is the signed-in account, never a form field. This phone keys the balance check,
    // the debit, the payout row and the message.
    std::string phone = request.account();
    Transaction transaction(backend.database());
    auto item = transaction.prepare("SELECT title, price, pic_url, count_remain FROM items WHERE id = ?1");
    item.bindAll(*id);
    if (!item.step())
        return Reply::result(WithdrawInvalid);
    std::string title = item.text(0);
    // Total cost in stored price units: a price of 500 with a count of 3 gives 1500, and that
    // amount is both compared with the balance and debited.
    std::int64_t total = item.integer(1) * *count;
    std::string picture = item.text(2);
    // Stock first: with nothing left to pay out, the balance does not matter.
    if (item.integer(3) < *count)
        return Reply::result(WithdrawNotEnoughStock);
    if (Ledger::balance(transaction, phone) < total)
        return Reply::result(WithdrawNotEnoughLijin);

    // Reached only after both checks pass, so a refused request writes nothing.
    transaction.run("UPDATE items SET count_remain = count_remain - ?1 WHERE id = ?2", *count, *id);
    backend.ledger().debit(transaction, phone, total, "提现:" + title);
    std::string now = TimeText::now();
    transaction.run("INSERT INTO payouts (phone, item_id, item_title, item_pic, count, total_price, ali_name, ali_account,"
                    " state, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        phone, *id, title, picture, *count, total, aliName, aliAccount, UnderReview, now);
    // Must follow the payouts insert. The arguments, including transaction.lastInsertId(), are
    // evaluated before this insert runs, so param_id holds the new payout's id as text.
    transaction.run("INSERT INTO messages (phone, type, state, title, content, time, param_id)"
                    " VALUES (?1, '2', '0', ?2, ?3, ?4, ?5)",
        phone, "提现申请已提交", "你的" + title + "申请已提交，审核通过后将打款到你的支付宝账户。", now,
        std::to_string(transaction.lastInsertId()));
    // Commit comes only after all four writes; every early return above happens before any write.
    transaction.commit();
    return Reply::result(Success);
}

json PayoutActions::myDuiHuanJiLu(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    // Newest first by id, limited to rows whose phone is the caller's own account.
    auto query = transaction.prepare("SELECT total_price, id, item_id, item_title, time, state, ali_account, ali_name, item_pic"
                                     " FROM payouts WHERE phone = ?1 ORDER BY id DESC");
    query.bindAll(request.account());
    json records = json::array();
    while (query.step()) {
        records.push_back({
            { "itemPrice", Money::yuan(query.integer(0)) },
            { "duihuanId", query.integer(1) },
            { "itemId", query.integer(2) },
            { "itemTitle", query.text(3) },
            { "time", query.text(4) },
            { "state", query.integer(5) },
            { "aliAccount", query.text(6) },
            { "aliName", query.text(7) },
            { "itemPicUrl", query.text(8) },
        });
    }
    json reply = Reply::result(Success);
    reply["jiluForE"] = std::move(records);
    return reply;
}

}
