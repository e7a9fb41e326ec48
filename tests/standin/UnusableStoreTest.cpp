#include "tests/standin/ScratchFolder.h"
#include "tests/standin/StandinRuns.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WithoutRootRights.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace {

// A store of the stand-in's own with an account in it, closed.
void makeStoreWithAnAccount(const std::filesystem::path& dataDir)
{
    standin::StandinServer server(standin_runs::optionsIn(dataDir));
    ASSERT_TRUE(server.start()) << server.startProblem();
    standin_runs::sampleDataSeen(server.port(), "13700000002", 1);
}

// The first page of the table, counted from 1, and the store's page size.
std::pair<std::int64_t, std::int64_t> firstPageOf(const std::filesystem::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    std::pair<std::int64_t, std::int64_t> found { 0, 0 };
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        std::string sql = "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = '" + table + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
            found = { sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1) };
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return found;
}

void overwrite(const std::filesystem::path& file, std::int64_t offset, std::int64_t length)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    std::string junk(static_cast<size_t>(length), '\x55');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    ASSERT_TRUE(out.good());
}

}

// A store with damaged pages used to start, take registrations and answer 500 for the
// item list. It is refused at start now, with one line naming the file and the damage.
TEST(StandinUnusableStore, ADamagedStoreIsRefusedAtStart)
{
    const struct {
        const char* name;
        const char* table; // whose first page is overwritten; nullptr: the file's header
        const char* cause;
    } cases[] = {
        { "the item list's page", "items", "SQLite's quick check says *** in database main *** Page " },
        { "the accounts' page", "accounts", "SQLite's quick check says *** in database main *** Page " },
        { "the file's header", nullptr, "file is not a database" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScratchFolder scratch;
        std::filesystem::path dataDir = scratch.path() / "data";
        std::filesystem::path file = dataDir / "standin.sqlite3";
        makeStoreWithAnAccount(dataDir);
        if (test.table) {
            auto [page, pageSize] = firstPageOf(file, test.table);
            ASSERT_GT(page, 1);
            overwrite(file, (page - 1) * pageSize, pageSize);
        } else {
            overwrite(file, 0, 16);
        }

        standin::StandinServer server(standin_runs::optionsIn(dataDir));
        EXPECT_FALSE(server.start());
        std::string said = file.string() + " is damaged: " + test.cause;
        EXPECT_EQ(server.startProblem().substr(0, said.size()), said) << server.startProblem();

        testing_support::ChildProcess command({ standin_runs::standinBinary(), "--port", "0", "--data-dir", dataDir.string() });
        ASSERT_TRUE(command.started());
        EXPECT_EQ(command.waitForExit(), 1);
        EXPECT_EQ(command.errors(), "tallowick-standin: " + server.startProblem() + "\n");
        EXPECT_EQ(command.output(), "") << "it served";
    }
}

// A store it may not write used to start and answer 500 for every write, login included.
// Run without root's rights, whom no mode stops.
TEST(StandinUnusableStore, AStoreItMayNotWriteIsRefusedAtStart)
{
    using testing_support::WithoutRootRights;
    namespace fs = std::filesystem;
    std::string why;
    if (!WithoutRootRights::available(why))
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        fs::perms folderMode;
        fs::perms fileMode;
        const char* said; // after "tallowick-standin: "; FOLDER and FILE stand for their paths
    } cases[] = {
        { "a read-only database file", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
            "cannot write FILE: Permission denied" },
        { "a read-only data folder", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec,
            fs::perms::all, "cannot write in the data folder FOLDER: Permission denied" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScratchFolder scratch;
        fs::path dataDir = scratch.path() / "data";
        fs::path file = dataDir / "standin.sqlite3";
        makeStoreWithAnAccount(dataDir);
        // The user the command runs as makes a lock file of its own.
        fs::remove(dataDir / "standin.lock");
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(file, test.fileMode);
        fs::permissions(dataDir, test.folderMode);

        testing_support::ChildProcess command(
            WithoutRootRights::command({ standin_runs::standinBinary(), "--port", "0", "--data-dir", dataDir.string() }));
        ASSERT_TRUE(command.started());
        EXPECT_EQ(command.waitForExit(), 1);
        std::string said = test.said;
        if (auto at = said.find("FILE"); at != std::string::npos)
            said.replace(at, 4, file.string());
        if (auto at = said.find("FOLDER"); at != std::string::npos)
            said.replace(at, 6, dataDir.string());
        EXPECT_EQ(command.errors(), "tallowick-standin: " + said + "\n");
        EXPECT_EQ(command.output(), "") << "it served";
    }
}
