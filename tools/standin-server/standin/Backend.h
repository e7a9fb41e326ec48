#pragma once

#include "tools/standin-server/standin/Database.h"
#include "tools/standin-server/standin/Ledger.h"
#include "tools/standin-server/standin/MissionBook.h"
#include "tools/standin-server/standin/SeedData.h"
#include "tools/standin-server/standin/ServerOptions.h"
#include "tools/standin-server/standin/SmsCodeBook.h"

#include <random>
#include <string>

namespace standin {

// Everything the actions work on: the database, the seed content, the SMS
// codes and the rules for money and tasks.
class Backend {
public:
    explicit Backend(const ServerOptions& options);

    const ServerOptions& options() const { return m_options; }
    // "http://host:port" of the running server, for the addresses its replies and pages
    // name; set when it starts listening, before any request is served.
    const std::string& baseAddress() const { return m_baseAddress; }
    void setBaseAddress(std::string address) { m_baseAddress = std::move(address); }
    Database& database() { return m_database; }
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

private:
    void seedDatabase();

    ServerOptions m_options;
    std::string m_baseAddress;
    SeedData m_seed;
    Database m_database;
    SmsCodeBook m_sms;
    Ledger m_ledger;
    MissionBook m_missions;
    std::mt19937 m_random;
};

}
