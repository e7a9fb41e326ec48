#pragma once

#include <cstdint>
#include <string>

namespace standin {

class Transaction;
struct SeedData;

// Every change of a balance goes through here, so that it is recorded in the
// points record and the inviters get their share of what an account earns.
class Ledger {
public:
    explicit Ledger(const SeedData& seed);

    // Money the account earned: balance, today's gain and a record, then the
    // inviters' commission on up to three levels.
    void credit(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const;
    // Commission moved into the balance: no commission is paid on commission.
    void creditWithoutCommission(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const;
    void debit(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title) const;

    static std::int64_t balance(Transaction& transaction, const std::string& phone);
    static std::int64_t todayGain(Transaction& transaction, const std::string& phone);

private:
    static void add(Transaction& transaction, const std::string& phone, std::int64_t fen, const std::string& title);

    const SeedData& m_seed;
};

}
