/*
 * Derives each account's task state from the seed's task list and the database. progress reads a
 * counter chosen by the task's type. isDone checks missions_done. list merges both into a copy of
 * each seed task. settle records and pays each task whose progress has reached its total, through
 * Ledger::credit, so task rewards also pay inviters' commission. Every call works inside the
 * caller's Transaction and never commits.
 */
#include "tools/standin-server/standin/MissionBook.h"

#include "tools/standin-server/standin/Database.h"
#include "tools/standin-server/standin/Ledger.h"
#include "tools/standin-server/standin/Money.h"
#include "tools/standin-server/standin/SeedData.h"

#include <algorithm>

namespace standin {

namespace {

enum MissionType : std::int64_t {
    ProfileMission = 1,
    InvitationShareMission = 4,
    InvitationMission = 5,
};

// A missing or non-number key reads as 0. So a task without a type shows no progress, and one
// without a stepCountTotal is never settled.
std::int64_t integerOf(const nlohmann::json& mission, const char* key)
{
    auto it = mission.find(key);
    return it != mission.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}


}

MissionBook::MissionBook(const SeedData& seed, const Ledger& ledger)
    : m_seed(seed)
    , m_ledger(ledger)
{
}

std::int64_t MissionBook::progress(Transaction& transaction, const std::string& phone, const nlohmann::json& mission) const
{
    switch (integerOf(mission, "type")) {
    case ProfileMission:
        // The stored detail_info value is taken as the progress as it stands.
        return transaction.integer("SELECT detail_info FROM accounts WHERE phone = ?1", phone);
    case InvitationShareMission:
        return transaction.integer("SELECT shares FROM accounts WHERE phone = ?1", phone);
    case InvitationMission:
        // Progress is the number of accounts that name this phone as their inviter.
        return transaction.integer("SELECT COUNT(*) FROM accounts WHERE inviter = ?1", phone);
    default:
        return 0;
    }
}

bool MissionBook::isDone(Transaction& transaction, const std::string& phone, std::int64_t missionId)
{
    auto query = transaction.prepare("SELECT 1 FROM missions_done WHERE phone = ?1 AND mission_id = ?2");
    query.bindAll(phone, missionId);
    return query.step();
}

nlohmann::json MissionBook::list(Transaction& transaction, const std::string& phone) const
{
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& mission : m_seed.missions) {
        nlohmann::json entry = mission;
        std::int64_t total = integerOf(mission, "stepCountTotal");
        bool done = isDone(transaction, phone, integerOf(mission, "id"));
        entry["complete"] = done ? 1 : 0;
        // A done task shows its full total whatever the counter now reads. Otherwise progress is
        // capped, so 7 friends on a total of 5 shows 5.
        entry["stepCountDone"] = done ? total : std::min(progress(transaction, phone, mission), total);
        list.push_back(std::move(entry));
    }
    return list;
}

std::int64_t MissionBook::pendingFen(Transaction& transaction, const std::string& phone) const
{
    std::int64_t sum = 0;
    for (const nlohmann::json& mission : m_seed.missions) {
        // Every task not yet in missions_done counts, whatever its type. That includes tasks whose
        // progress is always 0, which therefore stay pending.
        if (!isDone(transaction, phone, integerOf(mission, "id")))
            sum += Money::fen(mission.value("lijin", 0.0));
    }
    return sum;
}

void MissionBook::settle(Transaction& transaction, const std::string& phone) const
{
    for (const nlohmann::json& mission : m_seed.missions) {
        std::int64_t total = integerOf(mission, "stepCountTotal");
        std::int64_t id = integerOf(mission, "id");
        // Skips a task with no positive total, one not yet at its total, or one already recorded.
        // The last check keeps a second settle from paying the same task twice.
        if (total <= 0 || progress(transaction, phone, mission) < total || isDone(transaction, phone, id))
            continue;
        // The task is recorded before payment. A reward that rounds to 0 fen pays nothing, but the
        // task still counts as done.
        transaction.run("INSERT INTO missions_done (phone, mission_id) VALUES (?1, ?2)", phone, id);
        m_ledger.credit(transaction, phone, Money::fen(mission.value("lijin", 0.0)), "任务奖励:" + mission.value("title", std::string()));
    }
}

}
