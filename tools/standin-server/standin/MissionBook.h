#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace standin {

class Ledger;
class Transaction;
struct SeedData;

// The tasks of the task list with each account's progress. The server judges
// completion: a profile task is done once the profile is filled in, a share
// task after enough invitation shares, an invitation task after enough
// friends have entered the account's code. Other tasks only show.
class MissionBook {
public:
    MissionBook(const SeedData& seed, const Ledger& ledger);

    nlohmann::json list(Transaction& transaction, const std::string& phone) const;
    std::int64_t pendingFen(Transaction& transaction, const std::string& phone) const;
    // Pays each task that has just reached its total, once.
    void settle(Transaction& transaction, const std::string& phone) const;

private:
    std::int64_t progress(Transaction& transaction, const std::string& phone, const nlohmann::json& mission) const;
    static bool isDone(Transaction& transaction, const std::string& phone, std::int64_t missionId);

    const SeedData& m_seed;
    const Ledger& m_ledger;
};

}
