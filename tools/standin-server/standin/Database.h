#pragma once

#include "tools/standin-server/standin/Statement.h"

#include <filesystem>
#include <mutex>
#include <string_view>

struct sqlite3;

namespace standin {

// The stand-in's one SQLite file. Every use goes through a Transaction, which
// holds the database's mutex for its whole length, so concurrent requests see
// each other's changes whole or not at all.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // True when the file was created by this open (the seed data goes in then).
    bool isNew() const { return m_isNew; }

private:
    friend class Transaction;

    void exec(std::string_view sql);
    void createSchema();

    sqlite3* m_db { nullptr };
    std::mutex m_mutex;
    bool m_isNew { false };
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

private:
    Database& m_database;
    std::unique_lock<std::mutex> m_lock;
    bool m_done { false };
};

}
