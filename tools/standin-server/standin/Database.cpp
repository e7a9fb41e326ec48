#include "tools/standin-server/standin/Database.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace standin {

namespace {

// Amounts are whole fen (hundredths of a yuan) so that sums never drift.
constexpr std::string_view schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    phone TEXT PRIMARY KEY,
    password_salt BLOB NOT NULL,
    password_hash BLOB NOT NULL,
    password_iterations INTEGER NOT NULL,
    device TEXT NOT NULL,
    invite_key TEXT NOT NULL UNIQUE,
    inviter TEXT REFERENCES accounts(phone),
    register_time TEXT NOT NULL,
    balance INTEGER NOT NULL DEFAULT 0,
    today_gain INTEGER NOT NULL DEFAULT 0,
    today_date TEXT NOT NULL DEFAULT '',
    commission_pending INTEGER NOT NULL DEFAULT 0,
    commission_1 INTEGER NOT NULL DEFAULT 0,
    commission_2 INTEGER NOT NULL DEFAULT 0,
    commission_3 INTEGER NOT NULL DEFAULT 0,
    draws INTEGER NOT NULL DEFAULT 0,
    shares INTEGER NOT NULL DEFAULT 0,
    logins INTEGER NOT NULL DEFAULT 0,
    nickname TEXT,
    sex TEXT,
    address TEXT,
    detail_info INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS accounts_by_device ON accounts(device);
CREATE INDEX IF NOT EXISTS accounts_by_inviter ON accounts(inviter);
CREATE TABLE IF NOT EXISTS sessions (
    phone TEXT NOT NULL REFERENCES accounts(phone),
    device TEXT NOT NULL,
    PRIMARY KEY (phone, device)
);
CREATE TABLE IF NOT EXISTS lijin_records (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL REFERENCES accounts(phone),
    time TEXT NOT NULL,
    title TEXT NOT NULL,
    amount INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS lijin_records_by_phone ON lijin_records(phone, id);
CREATE TABLE IF NOT EXISTS missions_done (
    phone TEXT NOT NULL REFERENCES accounts(phone),
    mission_id INTEGER NOT NULL,
    PRIMARY KEY (phone, mission_id)
);
CREATE TABLE IF NOT EXISTS ad_clicks (
    phone TEXT NOT NULL REFERENCES accounts(phone),
    ad_id INTEGER NOT NULL,
    PRIMARY KEY (phone, ad_id)
);
CREATE TABLE IF NOT EXISTS items (
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL,
    title TEXT NOT NULL,
    price INTEGER NOT NULL,
    pic_small TEXT NOT NULL,
    pic_url TEXT NOT NULL,
    description TEXT NOT NULL,
    remarks TEXT NOT NULL,
    refresh_time TEXT NOT NULL,
    count INTEGER NOT NULL,
    count_remain INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS payouts (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL REFERENCES accounts(phone),
    item_id INTEGER NOT NULL,
    item_title TEXT NOT NULL,
    item_pic TEXT NOT NULL,
    count INTEGER NOT NULL,
    total_price INTEGER NOT NULL,
    ali_name TEXT NOT NULL,
    ali_account TEXT NOT NULL,
    state INTEGER NOT NULL,
    time TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS payouts_by_phone ON payouts(phone, id);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    phone TEXT,
    type TEXT NOT NULL,
    state TEXT NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    time TEXT NOT NULL,
    param_id TEXT NOT NULL
);
)sql";

}

Database::Database(const std::filesystem::path& file)
{
    m_isNew = !std::filesystem::exists(file);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
    createSchema();
}

Database::~Database()
{
    sqlite3_close(m_db);
}

void Database::exec(std::string_view sql)
{
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite exec: " + message);
    }
}

void Database::createSchema()
{
    std::lock_guard lock(m_mutex);
    exec(schema);
}

Transaction::Transaction(Database& database)
    : m_database(database)
    , m_lock(database.m_mutex)
{
    m_database.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_database.exec("ROLLBACK");
    } catch (...) {
        // A failed rollback leaves SQLite to roll back on its own at the next BEGIN.
    }
}

Statement Transaction::prepare(std::string_view sql)
{
    return Statement(m_database.m_db, sql);
}

std::int64_t Transaction::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_database.m_db);
}

int Transaction::changes() const
{
    return sqlite3_changes(m_database.m_db);
}

void Transaction::commit()
{
    m_database.exec("COMMIT");
    m_done = true;
}

}
