/*
 * Builds the Backend from the seed files and the database, and gives the actions shared helpers:
 * session checks, the weighted prize draw and new invitation codes. open loads the seed first,
 * because the database's fill callback reads it when a new database is filled with the seed's
 * items and messages. The constructor moves the seed into m_seed before the SMS book, Ledger and
 * MissionBook read it, which holds because m_seed is declared before them.
 */
#include "tools/standin-server/standin/Backend.h"

#include "tools/standin-server/standin/Money.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace standin {

namespace {

// Text for a TEXT column: empty when the key is missing or null, the string itself for a string,
// otherwise its JSON text, so the number 5 becomes "5".
std::string textOf(const nlohmann::json& record, const char* key)
{
    auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}

std::unique_ptr<Backend> Backend::open(const ServerOptions& options, std::string& problem)
{
    std::optional<SeedData> seed = SeedData::load(options.seedDir, problem);
    if (!seed)
        return nullptr;
    // The callback holds references to options and to the local seed, so it must not be kept past
    // this call.
    auto fill = [&options, &seed](Transaction& transaction) { fillSampleData(options, *seed, transaction); };
    std::unique_ptr<Database> database = Database::open(options.dataDir / databaseFileName, fill, problem);
    if (!database)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Backend>(new Backend(options, std::move(*seed), std::move(database)));
}

Backend::Backend(const ServerOptions& options, SeedData seed, std::unique_ptr<Database> database)
    : m_options(options)
    , m_seed(std::move(seed))
    , m_database(std::move(database))
    , m_sms(m_seed.settings.smsCodeLifetime, m_seed.settings.smsCodeAttempts, m_seed.settings.resetWindow)
    , m_ledger(m_seed)
    , m_missions(m_seed, m_ledger)
    , m_random(std::random_device {}())
{
}

void Backend::fillSampleData(const ServerOptions& options, const SeedData& seed, Transaction& transaction)
{
    // Counts the inserted rows so options.seedingStep, when set, hears 1, 2, 3 and so on.
    size_t step = 0;
    auto stepDone = [&] {
        if (options.seedingStep)
            options.seedingStep(++step);
    };
    for (const nlohmann::json& item : seed.items) {
        // count_remain falls back to count, so an item seeded with count 10 and no countRemain
        // starts with 10 left.
        std::int64_t count = item.value("count", 0);
        transaction.run("INSERT INTO items (id, type, title, price, pic_small, pic_url, description, remarks,"
                        " refresh_time, count, count_remain) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
            item.at("id").get<std::int64_t>(), item.value("type", std::int64_t(0)), textOf(item, "title"),
            Money::fen(item.at("price").get<double>()), textOf(item, "picSmall"), textOf(item, "picUrl"),
            textOf(item, "description"), textOf(item, "remarks"), textOf(item, "refreshTime"), count,
            item.value("countRemain", count));
        stepDone();
    }
    for (const nlohmann::json& message : seed.messages) {
        // Seeded messages are stored with no phone.
        transaction.run("INSERT INTO messages (phone, type, state, title, content, time, param_id)"
                        " VALUES (NULL, ?1, ?2, ?3, ?4, ?5, ?6)",
            textOf(message, "type"), textOf(message, "state"), textOf(message, "title"), textOf(message, "content"),
            textOf(message, "time"), textOf(message, "paramId"));
        stepDone();
    }
}

bool Backend::isSignedIn(const std::string& phone, const std::string& device)
{
    Transaction transaction(*m_database);
    auto query = transaction.prepare("SELECT 1 FROM sessions WHERE phone = ?1 AND device = ?2");
    query.bindAll(phone, device);
    // True when a session row pairs this phone with this device; each call opens its own
    // transaction.
    return query.step();
}

size_t Backend::drawPrize(Transaction&)
{
    const auto& weights = m_seed.settings.lotteryWeights;
    // Weights {1, 3} give index 1 three times in four; an empty weight list yields index 0 every
    // time.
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
        // A code already held by an account is thrown away and a new one drawn.
        if (!query.step())
            return key;
    }
}

}
