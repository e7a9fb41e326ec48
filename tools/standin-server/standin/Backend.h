#pragma once

#include "tools/standin-server/standin/Database.h"
#include "tools/standin-server/standin/Ledger.h"
#include "tools/standin-server/standin/MissionBook.h"
#include "tools/standin-server/standin/SeedData.h"
#include "tools/standin-server/standin/ServerOptions.h"
#include "tools/standin-server/standin/SmsCodeBook.h"

#include <memory>
#include <random>
#include <string>

namespace standin {

// Everything the actions work on: the database, the seed content, the SMS
// codes and the rules for money and tasks.
class Backend {
public:
    // Reads the sample data and opens the database in the data folder, filling it with the
    // sample data when it lacks it; null with one line in `problem` when either cannot be
    // used. The caller holds the data folder's lock.
    static std::unique_ptr<Backend> open(const ServerOptions& options, std::string& problem);

    const ServerOptions& options() const { return m_options; }
    // "http://host:port" of the running server, for the addresses its replies and pages
    // name; set when it starts listening, before any request is served.
    const std::string& baseAddress() const { return m_baseAddress; }
    void setBaseAddress(std::string address) { m_baseAddress = std::move(address); }
    Database& database() { return *m_database; }
    const SeedData& seed() const { return m_seed; }
    SmsCodeBook& sms() { return m_sms; }
    const Ledger& ledger() const { return m_ledger; }
    const MissionBook& missions() const { return m_missions; }

    bool isSignedIn(const std::string& phone, const std::string& device);

    // The index of a prize of the draw, by the configured weights. Only call
    // it inside a Transaction: the database's lock also guards the generator.
    size_t drawPrize(Transaction& transaction);

    // A new invitation code that no account holds yet.
    static std::string newInviteKey(Transaction& transaction);

    static constexpr const char* databaseFileName = "standin.sqlite3";

private:
    Backend(const ServerOptions& options, SeedData seed, std::unique_ptr<Database> database);
    static void fillSampleData(const ServerOptions& options, const SeedData& seed, Transaction& transaction);

    ServerOptions m_options;
    std::string m_baseAddress;
    SeedData m_seed;
    std::unique_ptr<Database> m_database;
    SmsCodeBook m_sms;
    Ledger m_ledger;
    MissionBook m_missions;
    std::mt19937 m_random;
};

}
