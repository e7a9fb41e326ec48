#include "tools/standin-server/standin/Backend.h"

#include "tools/standin-server/standin/Money.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace standin {

namespace {

std::filesystem::path databaseFile(const ServerOptions& options)
{
    std::filesystem::create_directories(options.dataDir);
    return options.dataDir / "standin.sqlite3";
}

std::string textOf(const nlohmann::json& record, const char* key)
{
    auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}

Backend::Backend(const ServerOptions& options)
    : m_options(options)
    , m_seed(SeedData::load(options.seedDir))
    , m_database(databaseFile(options))
    , m_sms(m_seed.settings.smsCodeLifetime, m_seed.settings.smsCodeAttempts, m_seed.settings.resetWindow)
    , m_ledger(m_seed)
    , m_missions(m_seed, m_ledger)
    , m_random(std::random_device {}())
{
    if (m_database.isNew())
        seedDatabase();
}

void Backend::seedDatabase()
{
    Transaction transaction(m_database);
    for (const nlohmann::json& item : m_seed.items) {
        std::int64_t count = item.value("count", 0);
        transaction.run("INSERT INTO items (id, type, title, price, pic_small, pic_url, description, remarks,"
                        " refresh_time, count, count_remain) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
            item.at("id").get<std::int64_t>(), item.value("type", std::int64_t(0)), textOf(item, "title"),
            Money::fen(item.at("price").get<double>()), textOf(item, "picSmall"), textOf(item, "picUrl"),
            textOf(item, "description"), textOf(item, "remarks"), textOf(item, "refreshTime"), count,
            item.value("countRemain", count));
    }
    for (const nlohmann::json& message : m_seed.messages) {
        transaction.run("INSERT INTO messages (phone, type, state, title, content, time, param_id)"
                        " VALUES (NULL, ?1, ?2, ?3, ?4, ?5, ?6)",
            textOf(message, "type"), textOf(message, "state"), textOf(message, "title"), textOf(message, "content"),
            textOf(message, "time"), textOf(message, "paramId"));
    }
    transaction.commit();
}

bool Backend::isSignedIn(const std::string& phone, const std::string& device)
{
    Transaction transaction(m_database);
    auto query = transaction.prepare("SELECT 1 FROM sessions WHERE phone = ?1 AND device = ?2");
    query.bindAll(phone, device);
    return query.step();
}

size_t Backend::drawPrize(Transaction&)
{
    const auto& weights = m_seed.settings.lotteryWeights;
    std::discrete_distribution<size_t> distribution(weights.begin(), weights.end());
    return distribution(m_random);
}

std::string Backend::newInviteKey(Transaction& transaction)
{
    // No 0/O or 1/I, so that a code read aloud or copied by hand stays right.
    static constexpr std::string_view alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    for (;;) {
        unsigned char bytes[6];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw std::runtime_error("no random bytes for an invitation code");
        std::string key;
        for (unsigned char byte : bytes)
            key.push_back(alphabet[byte % alphabet.size()]);
        auto query = transaction.prepare("SELECT 1 FROM accounts WHERE invite_key = ?1");
        query.bindAll(key);
        if (!query.step())
            return key;
    }
}

}
