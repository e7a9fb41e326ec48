#include "tools/standin-server/standin/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// PRAGMA user_version of a store whose tables and sample data are in.
constexpr int seededVersion = 1;

// A store of an earlier version holds no mark: its sample data is in when any of it is.
constexpr std::string_view hasSampleData
    = "SELECT EXISTS (SELECT 1 FROM items) OR EXISTS (SELECT 1 FROM messages WHERE phone IS NULL)";

// One line of text, whatever SQLite's report holds.
std::string oneLine(std::string text)
{
    // Carriage returns and newlines become spaces, so a multi-line verdict fits a single problem
    // line.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, const Seed& seed, std::string& problem)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int opened = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // sqlite3_open_v2 leaves db null only when it could not allocate the connection.
    if (!db) {
        problem = "cannot open " + file.string() + ": out of memory";
        return nullptr;
    }
    // The connection is wrapped before the result is checked, so sqlite3_close runs on every
    // return below.
    std::unique_ptr<Database> database(new Database(db));
    if (opened != SQLITE_OK) {
        problem = "cannot open " + file.string() + ": " + database->lastError();
        return nullptr;
    }
    // Another connection's lock is waited on for up to 5000 ms before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // Each later step runs only while problem is still empty, so the message names the first
    // failure.
    if (std::string failure = database->tryExec("PRAGMA foreign_keys = ON"); !failure.empty())
        problem = "cannot use " + file.string() + ": " + failure;
    if (problem.empty())
        problem = database->checkIntact(file);
    if (problem.empty())
        problem = database->checkWritable(file);
    if (problem.empty()) {
        // Outside any transaction, as SQLite asks.
        if (std::string failure = database->tryExec("PRAGMA journal_mode = WAL"); !failure.empty())
            problem = "cannot use " + file.string() + ": " + failure;
    }
    if (problem.empty())
        problem = database->makeTablesAndSeed(file, seed);
    if (!problem.empty())
        return nullptr;
    return database;
}

Database::Database(sqlite3* db)
    : m_db(db)
{
}

Database::~Database()
{
    sqlite3_close(m_db);
}

std::string Database::lastError() const
{
    return withSystemCause(sqlite3_errmsg(m_db));
}

std::string Database::withSystemCause(std::string message) const
{
    // SQLite keeps the system's error of its last failed call, which may be an older
    // one: it is the cause only of a failure that came from the system.
    int code = sqlite3_errcode(m_db);
    int error = sqlite3_system_errno(m_db);
    // Only these codes come from a system call; for any other, the stored errno may belong to an
    // older failure.
    if (error && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_PERM))
        message += " (" + std::string(std::strerror(error)) + ")";
    return message;
}

std::string Database::tryExec(std::string_view sql)
{
    std::string text(sql);
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text in turn, and stops at the first that fails.
    // Its message is allocated by SQLite and freed once copied.
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return {};
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    return withSystemCause(std::move(message));
}

void Database::exec(std::string_view sql)
{
    std::string failure = tryExec(sql);
    if (!failure.empty())
        throw std::runtime_error("sqlite exec: " + failure);
}

std::string Database::checkIntact(const std::filesystem::path& file)
{
    // A store with damaged pages would otherwise serve, and fail the requests that reach them.
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_step(check);
    const unsigned char* row = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    std::string verdict = row ? reinterpret_cast<const char*>(row) : "";
    // The connection's error is read before sqlite3_finalize, so it is the one left by the prepare
    // or the step.
    int primary = sqlite3_errcode(m_db);
    std::string failure = code == SQLITE_ROW ? std::string() : lastError();
    sqlite3_finalize(check);
    // An intact store gives the single row "ok". Otherwise only the first problem row is reported.
    if (code == SQLITE_ROW && verdict == "ok")
        return {};
    if (code == SQLITE_ROW)
        return file.string() + " is damaged: SQLite's quick check says " + oneLine(verdict);
    // A failure to prepare or step counts as damage only for these two codes; any other is a
    // failure to read.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return file.string() + " is damaged: " + failure;
    return "cannot read " + file.string() + ": " + failure;
}

std::string Database::checkWritable(const std::filesystem::path& file)
{
    // SQLite opens a file it may not write read-only, and says so only at the first write.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        // The file is opened directly to find the system's reason. If that open succeeds, the
        // read-only state is SQLite's own.
        int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        std::string cause = descriptor < 0 ? std::strerror(errno) : "SQLite opened it read-only";
        if (descriptor >= 0)
            ::close(descriptor);
        return "cannot write " + file.string() + ": " + cause;
    }
    // A write to a table of its own, rolled back: nothing of it stays.
    std::string failure = tryExec("BEGIN IMMEDIATE; CREATE TABLE standin_write_check (x INTEGER);"
                                  " INSERT INTO standin_write_check VALUES (1)");
    // The rollback runs even when the write failed, and its failure is reported only when the
    // write itself went through. When BEGIN failed, the rollback's expected error is ignored.
    std::string rollback = tryExec("ROLLBACK");
    if (failure.empty())
        failure = rollback;
    return failure.empty() ? std::string() : "cannot write " + file.string() + ": " + failure;
}

std::string Database::makeTablesAndSeed(const std::filesystem::path& file, const Seed& seed)
{
    try {
        Transaction transaction(*this);
        exec(schema);
        // A new file has user_version 0 and no sample data, so it is seeded and marked 1. An older
        // store that already has items or shared messages is only marked. At version 1 only the IF
        // NOT EXISTS creates run.
        if (transaction.integer("PRAGMA user_version") < seededVersion) {
            if (!transaction.integer(hasSampleData))
                seed(transaction);
            exec("PRAGMA user_version = " + std::to_string(seededVersion));
        }
        transaction.commit();
        return {};
    } catch (const std::exception& error) {
        // The transaction has rolled back: the file holds neither the tables nor the sample data.
        return "cannot fill " + file.string() + " with its tables and sample data: " + error.what();
    }
}

Transaction::Transaction(Database& database)
    : m_database(database)
    , m_lock(database.m_mutex)
{
    // IMMEDIATE takes SQLite's write lock at once, so a later write in the transaction cannot fail
    // for want of it.
    m_database.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // A failed rollback leaves SQLite to roll back on its own at the next BEGIN.
    m_database.tryExec("ROLLBACK");
    // The undo actions run only for a transaction that was not committed, after its rollback.
    for (auto& undo : m_undo)
        undo();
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
    // Counts the rows of the last INSERT, UPDATE or DELETE on the connection. Because the
    // transaction holds the database's mutex, no other Transaction's statement runs in between.
    return sqlite3_changes(m_database.m_db);
}

void Transaction::commit()
{
    // When COMMIT throws, m_done stays false, so the destructor still rolls back and runs the undo
    // actions.
    m_database.exec("COMMIT");
    m_done = true;
}

}
