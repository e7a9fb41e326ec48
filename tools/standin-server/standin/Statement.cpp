/*
 * Wraps one SQLite prepared statement. The constructor prepares it, bind() fills its 1-based
 * parameters, step() walks its rows, and the readers take 0-based columns from the current row.
 * Any SQLite failure throws std::runtime_error carrying the connection's message. The destructor
 * finalizes the statement, and a moved-from object holds no statement.
 */
#include "tools/standin-server/standin/Statement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace standin {

Statement::Statement(sqlite3* db, std::string_view sql)
    : m_db(db)
{
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    check(code, "prepare");
}

Statement::~Statement()
{
    // Finalizing a null statement does nothing, which covers moved-from objects.
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_statement(other.m_statement)
{
    other.m_statement = nullptr;
}

void Statement::check(int code, const char* what) const
{
    // ROW and DONE are step() results, not failures.
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return;
    throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(m_db));
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_statement, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed text may end right after bind.
    check(sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::vector<unsigned char>& value)
{
    check(sqlite3_bind_blob64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_statement, index), "bind");
    return *this;
}

bool Statement::step()
{
    int code = sqlite3_step(m_statement);
    check(code, "step");
    // DONE gives false, so a loop on step() ends after the last row.
    return code == SQLITE_ROW;
}

void Statement::run()
{
    // Any rows the statement does return are stepped past and dropped.
    while (step()) { }
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string Statement::text(int column) const
{
    auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // A NULL column reads as an empty string; isNull() tells the two apart.
    if (!bytes)
        return {};
    // The length comes from SQLite, not from the terminator, so zero bytes inside the text are
    // kept.
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::vector<unsigned char> Statement::blob(int column) const
{
    auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_statement, column));
    int size = sqlite3_column_bytes(m_statement, column);
    // SQLite returns a null pointer for an empty blob, so that case and NULL both give an empty
    // vector.
    if (!bytes || size <= 0)
        return {};
    return std::vector<unsigned char>(bytes, bytes + size);
}

}
