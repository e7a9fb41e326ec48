#include "tests/standin/StandinRuns.h"

#include "tests/support/StandinClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fstream>

namespace standin_runs {

standin::ServerOptions optionsIn(const std::filesystem::path& dataDir, int port)
{
    standin::ServerOptions options;
    options.port = port;
    options.dataDir = dataDir;
    options.passwordIterations = 1000;
    options.logRequests = false;
    options.log = [](const std::string&) { };
    return options;
}

SampleData sampleDataSeen(int port, const std::string& phone, int device)
{
    testing_support::StandinClient client(port);
    std::string uuid = testing_support::StandinClient::device(device);
    std::string code = client.smsCode(phone);
    // Registration must succeed before login, and every request carries the same device uuid, so
    // the account is tied to one device.
    EXPECT_EQ(client.post("register", { { "account", phone }, { "password", "secret12" }, { "code", code } }, uuid).result(), 10000);
    EXPECT_EQ(client.post("login", { { "account", phone }, { "password", "secret12" } }, uuid).result(), 10000);
    auto items = client.post("lijinDuihuanItems", { { "account", phone } }, uuid);
    auto messages = client.post("getUserMessages", { { "account", phone } }, uuid);
    SampleData seen;
    // A missing key leaves that count at zero instead of throwing, so a failed request shows up as
    // a count mismatch rather than a crash.
    if (items.body.contains("items"))
        seen.items = items.body.at("items").size();
    if (messages.body.contains("systemMsgList"))
        seen.messages = messages.body.at("systemMsgList").size();
    return seen;
}

SampleData sampleDataOnFile()
{
    std::filesystem::path folder = standin::ServerOptions().seedDir;
    auto count = [&](const char* file) {
        std::ifstream in(folder / file);
        // With exceptions off, bad JSON gives a discarded value whose is_array is false, so a
        // missing or unreadable file counts 0.
        nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        return list.is_array() ? list.size() : 0;
    };
    return { count("items.json"), count("messages.json") };
}

void alterStore(const std::filesystem::path& dataDir, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "standin.sqlite3").c_str(), &db), SQLITE_OK);
    // Lets sqlite3_exec wait up to 10 000 ms for a lock that a running server holds, instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 10'000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // error is set only on failure; sqlite3_free does nothing on null, so it runs in both cases.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string standinBinary()
{
    // The path is a compile-time definition supplied by the build.
    return TALLOWICK_STANDIN_BINARY;
}

}
