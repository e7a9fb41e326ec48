/*
 * Applies every balance change inside a Transaction the caller opens and commits. add raises the
 * balance, keeps today's gain for the current day and writes a lijin_records row. credit does that
 * and then walks the inviter chain up to three levels, adding each inviter's share to pending
 * commission. debit lowers the balance and records the amount as negative. Nothing here commits.
 */
#include "tools/standin-server/standin/Ledger.h"

#include "tools/standin-server/standin/Database.h"
#include "tools/standin-server/standin/SeedData.h"
#include "tools/standin-server/standin/TimeText.h"

#include <cmath>

namespace standin {

Ledger::Ledger(const SeedData& seed)
    : m_seed(seed)
{
}

void Ledger::add(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title)
{
    // A stored today_date of another day makes the CASE restart today_gain at this gain instead of
    // adding to it: a stored gain of 300 from yesterday and a credit of 50 leave today_gain at 50.
    std::string today = TimeText::today();
    // A negative amount lowers the balance but never lowers today's gain.
    std::int64_t gain = fen > 0 ? fen : 0;
    transaction.run("UPDATE accounts SET balance = balance + ?1,"
                    " today_gain = CASE WHEN today_date = ?2 THEN today_gain + ?3 ELSE ?3 END,"
                    " today_date = ?2 WHERE phone = ?4",
        fen, today, gain, phone);
    transaction.run("INSERT INTO lijin_records (phone, time, title, amount) VALUES (?1, ?2, ?3, ?4)",
        phone, TimeText::now(), title, fen);
}

void Ledger::credit(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const
{
    if (fen <= 0)
        return;
    add(transaction, phone, fen, title);

    // The column names are fixed here, one statement per level.
    static const char* const commissionSql[3] = {
        "UPDATE accounts SET commission_pending = commission_pending + ?1, commission_1 = commission_1 + ?1 WHERE phone = ?2",
        "UPDATE accounts SET commission_pending = commission_pending + ?1, commission_2 = commission_2 + ?1 WHERE phone = ?2",
        "UPDATE accounts SET commission_pending = commission_pending + ?1, commission_3 = commission_3 + ?1 WHERE phone = ?2",
    };
    // Level 0 pays the account's direct inviter, level 1 that inviter's inviter, and so on; the
    // walk stops early at an account with no inviter or with no row.
    std::string earner = phone;
    for (size_t level = 0; level < 3; ++level) {
        auto query = transaction.prepare("SELECT inviter FROM accounts WHERE phone = ?1");
        query.bindAll(earner);
        if (!query.step() || query.isNull(0))
            break;
        std::string inviter = query.text(0);
        // Every level's share is taken from the original amount, not from the share below it, and
        // is floored. For example, 199 fen at a rate of 0.1 gives 19.9, so 19 fen are paid. A
        // share that floors to 0 writes nothing, but the walk still goes on up the chain.
        auto share = static_cast<std::int64_t>(std::floor(static_cast<double>(fen) * m_seed.shareRates[level]));
        if (share > 0)
            transaction.run(commissionSql[level], share, inviter);
        earner = inviter;
    }
}

void Ledger::creditWithoutCommission(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const
{
    if (fen > 0)
        add(transaction, phone, fen, title);
}

// The record stores the amount negated, so debiting 500 fen shows as -500 in the points record.
void Ledger::debit(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const
{
    transaction.run("UPDATE accounts SET balance = balance - ?1 WHERE phone = ?2", fen, phone);
    transaction.run("INSERT INTO lijin_records (phone, time, title, amount) VALUES (?1, ?2, ?3, ?4)",
        phone, TimeText::now(), title, -fen);
}

std::int64_t Ledger::balance(Transaction& transaction, const std::string& phone)
{
    auto query = transaction.prepare("SELECT balance FROM accounts WHERE phone = ?1");
    query.bindAll(phone);
    // An account with no row reads as a balance of 0.
    return query.step() ? query.integer(0) : 0;
}

std::int64_t Ledger::todayGain(Transaction& transaction, const std::string& phone)
{
    // Only a row stamped with today's date matches, so a gain left from an earlier day reads 0
    // without the stored row being reset.
    auto query = transaction.prepare("SELECT today_gain FROM accounts WHERE phone = ?1 AND today_date = ?2");
    query.bindAll(phone, TimeText::today());
    return query.step() ? query.integer(0) : 0;
}

}
