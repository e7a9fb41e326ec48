#pragma once

#include "tools/standin-server/standin/Statement.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace standin {

class Transaction;

// The stand-in's one SQLite file. Every use goes through a Transaction, which
// holds the database's mutex for its whole length, so concurrent requests see
// each other's changes whole or not at all.
class Database {
public:
    // Fills a store that lacks the sample data, inside the transaction that makes its tables.
    using Seed = std::function<void(Transaction&)>;

    // Opens the file, making it when absent, and makes sure the stand-in can serve from
    // it: SQLite's quick check finds no damage, a write goes through, and the tables and
    // the sample data are in. Whether the sample data is in is read from the store itself,
    // never from whether the file was there: `seed` runs in the one transaction that makes
    // the tables and marks the store, so a start cut short leaves all of it or none. Null
    // with one line in `problem`, naming the file and the cause, when the file cannot be
    // used.
    static std::unique_ptr<Database> open(const std::filesystem::path& file, const Seed& seed, std::string& problem);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

private:
    friend class Transaction;

    explicit Database(sqlite3* db);
    // What went wrong running `sql`; empty when it ran.
    std::string tryExec(std::string_view sql);
    void exec(std::string_view sql);
    // Each returns what makes the store unusable, naming `file`; empty when nothing does.
    std::string checkIntact(const std::filesystem::path& file);
    std::string checkWritable(const std::filesystem::path& file);
    std::string makeTablesAndSeed(const std::filesystem::path& file, const Seed& seed);
    // SQLite's message for the last failure, with the system's cause when it gave one.
    std::string lastError() const;
    std::string withSystemCause(std::string message) const;

    sqlite3* m_db { nullptr };
    std::mutex m_mutex;
};

class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Statement prepare(std::string_view sql);
    template<typename... Args>
    void run(std::string_view sql, const Args&... args)
    {
        prepare(sql).bindAll(args...).run();
    }
    // The first column of the first row as an integer; 0 without a row.
    template<typename... Args>
    std::int64_t integer(std::string_view sql, const Args&... args)
    {
        auto query = prepare(sql);
        query.bindAll(args...);
        return query.step() ? query.integer(0) : 0;
    }
    std::int64_t lastInsertId() const;
    int changes() const;

    // Without a commit the transaction is rolled back when it ends.
    void commit();
    // Runs when the transaction ends without its commit, after the rollback: for what the
    // transaction took outside the database (an SMS code), which it must give back then.
    // `undo` must not throw.
    void onRollback(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

private:
    Database& m_database;
    std::unique_lock<std::mutex> m_lock;
    bool m_done { false };
    std::vector<std::function<void()>> m_undo;
};

}
