#include "tests/standin/StandinFixture.h"
#include "tests/standin/StandinRuns.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

// Phone numbers used as account names: A registers in every test, B is an unregistered account in
// the first test and A's invitee later, and C joins under B.
const std::string phoneA = "13800000001";
const std::string phoneB = "13800000002";
const std::string phoneC = "13800000003";

// Reads the whole file as raw bytes, so the password search also covers binary database pages; a
// file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}

using AccountFlow = StandinFixture;

TEST_F(AccountFlow, RegisterLoginAndBalanceRoundTrip)
{
    std::string code = smsCode(phoneA);
    ASSERT_EQ(code.size(), 6u);
    // Starts with a wrong code; the next line swaps it when the issued code is itself 000000, so
    // the first post is refused whatever code was issued.
    Fields form { { "account", phoneA }, { "password", "secret12" }, { "code", "000000_ios" } };
    if (code == "000000")
        form["code"] = "000001_ios";
    EXPECT_EQ(post("register", form, device(1)).result(), 10004) << "wrong SMS code";
    form["code"] = code + "_ios";
    // The right code creates the account; the same form again is refused as an existing account
    // (10002) rather than for its code.
    EXPECT_EQ(post("register", form, device(1)).result(), 10000);
    EXPECT_EQ(post("register", form, device(1)).result(), 10002) << "the account exists now";
    // With no code field at all the answer is 10003, apart from the wrong-code 10004.
    EXPECT_EQ(post("register", { { "account", phoneA }, { "password", "secret12" } }, device(1)).result(), 10003);

    // Login answers tell apart an unknown account (11001), a wrong password (11002) and the right
    // password from a device other than the registering one (11003).
    EXPECT_EQ(post("login", { { "account", phoneB }, { "password", "secret12" } }, device(1)).result(), 11001);
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "secret13" } }, device(1)).result(), 11002);
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "secret12" } }, device(2)).result(), 11003);
    EXPECT_EQ(post("myMoney", { { "account", phoneA } }, device(1)).status, 403) << "not logged in yet";

    // The successful login from device(1) opens the session that myMoney needs below.
    Answer login = post("login", { { "account", phoneA }, { "password", "secret12" } }, device(1));
    ASSERT_EQ(login.result(), 10000);
    // registerTime must read as a four-digit year followed by two-digit month, day, hour, minute
    // and second.
    EXPECT_TRUE(std::regex_match(login.body.value("registerTime", ""), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    const auto& info = login.body.at("info");
    EXPECT_DOUBLE_EQ(info.at("lijin").get<double>(), 3.0) << "the registration bonus";
    EXPECT_EQ(info.at("inviteKey").get<std::string>().size(), 6u);
    EXPECT_EQ(info.at("firstLogin"), 1);

    Answer money = post("myMoney", { { "account", phoneA } }, device(1));
    ASSERT_EQ(money.result(), 10000);
    EXPECT_DOUBLE_EQ(money.body.at("userMoney").at("lijin").get<double>(), 3.0);
    // The registration bonus is the account's only gain so far, so today's gain equals it.
    EXPECT_DOUBLE_EQ(money.body.at("todayGain").get<double>(), 3.0);
    EXPECT_EQ(money.body.at("friendCount"), 0);
    EXPECT_EQ(post("myMoney", { { "account", phoneA } }, device(2)).status, 403) << "another device";

    // Logout ends the session, which is why myMoney is refused again right after.
    EXPECT_EQ(post("logout", { { "account", phoneA } }, device(1)).result(), 10000);
    EXPECT_EQ(post("myMoney", { { "account", phoneA } }, device(1)).status, 403);
}

TEST_F(AccountFlow, PasswordChangeNeedsACheckedSmsCode)
{
    signUp(phoneA, "secret12", device(1));
    Fields change { { "account", phoneA }, { "newPassword", "better34" } };
    // device(9) has no session, yet the reply carries result 15003 rather than a 403, so
    // modifyPassword is judged by a checked code and not by a session.
    EXPECT_EQ(post("modifyPassword", change, device(9)).result(), 15003) << "no code was checked";
    // Only five characters: refused with 15002 even though no code has been checked.
    EXPECT_EQ(post("modifyPassword", { { "account", phoneA }, { "newPassword", "short" } }, device(9)).result(), 15002);

    std::string code = smsCode(phoneA);
    // The verify endpoint takes a plain form body outside the action protocol and answers result 1
    // for a matching code; that check is the permit the next change spends.
    EXPECT_EQ(postBody("/standin/sms/verify", "phone=" + phoneA + "&code=" + code).body.value("result", -1), 1);
    EXPECT_EQ(post("modifyPassword", change, device(1)).result(), 10000);
    EXPECT_EQ(post("modifyPassword", change, device(1)).result(), 15003) << "the check is good for one change";

    EXPECT_EQ(post("myMoney", { { "account", phoneA } }, device(1)).status, 403) << "the change ends old sessions";
    EXPECT_EQ(post("logout", { { "account", phoneA } }, device(1)).result(), 10000) << "a device without its session may still log out";
    // The old password is now a wrong password (11002), and the new one logs in.
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "secret12" } }, device(1)).result(), 11002);
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "better34" } }, device(1)).result(), 10000);
}

// A code used to be spent before the account it paid for was stored: after a write that
// failed (a full disk), the same code answered 10004. It is spent with the account now, and
// the checked code's permit with the password change. A trigger fails the write here as a
// full disk would, inside the action's transaction.
TEST_F(AccountFlow, ACodeIsSpentOnlyWithWhatItPaidFor)
{
    // Installs a trigger that aborts every INSERT or UPDATE on accounts with SQLite's full-disk
    // message, so the action's own write fails inside its transaction.
    auto failWrites = [&](const std::string& event) {
        standin_runs::alterStore(m_dataDir, "CREATE TRIGGER full_disk BEFORE " + event
                + " ON accounts BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    };
    // Dropping the trigger lets the same action write again.
    auto writeAgain = [&] { standin_runs::alterStore(m_dataDir, "DROP TRIGGER full_disk"); };

    std::string code = smsCode(phoneA);
    Fields registration { { "account", phoneA }, { "password", "secret12" }, { "code", code + "_ios" } };
    failWrites("INSERT");
    // A failed write surfaces as HTTP status 500, not as a result code.
    EXPECT_EQ(post("register", registration, device(1)).status, 500);
    writeAgain();
    EXPECT_EQ(post("register", registration, device(1)).result(), 10000) << "the code outlived the registration that failed";
    EXPECT_EQ(post("register", registration, device(2)).result(), 10002) << "and went with the one kept";

    Fields change { { "account", phoneA }, { "newPassword", "better34" } };
    // A fresh code is checked first, so a permit exists when the failing update runs.
    EXPECT_EQ(postBody("/standin/sms/verify", "phone=" + phoneA + "&code=" + smsCode(phoneA)).body.value("result", -1), 1);
    failWrites("UPDATE");
    EXPECT_EQ(post("modifyPassword", change, device(1)).status, 500);
    writeAgain();
    EXPECT_EQ(post("modifyPassword", change, device(1)).result(), 10000) << "the permit outlived the change that failed";
    EXPECT_EQ(post("modifyPassword", change, device(1)).result(), 15003) << "and went with the one kept";
    // Logging in with the new password shows that the retried change was the one stored.
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "better34" } }, device(1)).result(), 10000);
}

TEST_F(AccountFlow, InvitationCodesAndCommissionOnThreeLevels)
{
    signUp(phoneA, "secret12", device(1));
    signUp(phoneB, "secret12", device(2));
    // Reads an account's own invite key from getMyShareDetail; an empty string if the reply lacks
    // it.
    auto keyOf = [&](const std::string& phone, const std::string& uuid) {
        return post("getMyShareDetail", { { "account", phone } }, uuid).body.value("inviteKey", "");
    };
    std::string keyA = keyOf(phoneA, device(1));
    std::string keyB = keyOf(phoneB, device(2));

    // Invite answers: 12002 for an unknown key, 12003 for one's own key, 12005 from a device that
    // is not the account's, 10000 on success, 12001 once an inviter is set, 12004 when the inviter
    // would be one's own invitee.
    EXPECT_EQ(post("invite", { { "account", phoneB }, { "inviteKey", "ZZZZZZ" } }, device(2)).result(), 12002);
    EXPECT_EQ(post("invite", { { "account", phoneB }, { "inviteKey", keyB } }, device(2)).result(), 12003);
    EXPECT_EQ(post("invite", { { "account", phoneB }, { "inviteKey", keyA } }, device(7)).result(), 12005) << "not B's device";
    EXPECT_EQ(post("invite", { { "account", phoneB }, { "inviteKey", keyA } }, device(2)).result(), 10000);
    EXPECT_EQ(post("invite", { { "account", phoneB }, { "inviteKey", keyA } }, device(2)).result(), 12001);
    EXPECT_EQ(post("invite", { { "account", phoneA }, { "inviteKey", keyB } }, device(1)).result(), 12004) << "B is A's invitee";

    // C joins under B; B's invitation bonus pays A 10%, and C's ad reward
    // (0.20) pays B 10% and A 5%.
    std::string code = smsCode(phoneC);
    ASSERT_EQ(post("register", { { "account", phoneC }, { "password", "secret12" }, { "code", code } }, device(3)).result(), 10000);
    ASSERT_EQ(post("invite", { { "account", phoneC }, { "inviteKey", keyB } }, device(3)).result(), 10000);
    // C logs in on device(3) before the ad click, as the actions in these tests are posted from a
    // logged-in device.
    ASSERT_EQ(post("login", { { "account", phoneC }, { "password", "secret12" } }, device(3)).result(), 10000);
    ASSERT_EQ(post("iosAdClick", { { "account", phoneC }, { "adId", "301" } }, device(3)).result(), 10000);

    Answer detail = post("getMyShareDetail", { { "account", phoneA } }, device(1));
    // share_friend_N counts A's invitees N levels down: B directly, C through B, none at level
    // three.
    EXPECT_EQ(detail.body.at("share_friend_1"), 1);
    EXPECT_EQ(detail.body.at("share_friend_2"), 1);
    EXPECT_EQ(detail.body.at("share_friend_3"), 0);
    EXPECT_EQ(detail.body.at("friendShareRate"), "0.1;0.05;0.02");
    // 0.1 is 10% of the 1 that B earned by inviting C; 0.01 is 5% of C's 0.20 ad reward.
    EXPECT_DOUBLE_EQ(detail.body.at("share_lijin_1").get<double>(), 0.1);
    EXPECT_DOUBLE_EQ(detail.body.at("share_lijin_2").get<double>(), 0.01);

    // The commission waits to be claimed: 0.1 + 0.01 = 0.11, not yet part of A's balance.
    EXPECT_DOUBLE_EQ(post("findShareLijinTotal", { { "account", phoneA } }, device(1)).body.at("shareLijinTotal").get<double>(), 0.11);
    double before = post("myMoney", { { "account", phoneA } }, device(1)).body.at("userMoney").at("lijin").get<double>();
    EXPECT_DOUBLE_EQ(before, 4.0) << "3 for registering, 1 for inviting B";
    // Claiming moves it into the balance, 4 + 0.11 = 4.11, and leaves 0 to claim.
    EXPECT_EQ(post("getShareLijinTotal", { { "account", phoneA } }, device(1)).result(), 10000);
    EXPECT_DOUBLE_EQ(post("myMoney", { { "account", phoneA } }, device(1)).body.at("userMoney").at("lijin").get<double>(), 4.11);
    EXPECT_DOUBLE_EQ(post("findShareLijinTotal", { { "account", phoneA } }, device(1)).body.at("shareLijinTotal").get<double>(), 0.0);
}

TEST_F(AccountFlow, PasswordIsNeverStoredOrLoggedInTheClear)
{
    const std::string password = "Plaintext-Pw-42";
    // Replaces the fixture's server with one that logs every request and hashes with 1000
    // iterations; port 0 lets the system choose, so the client is rebuilt on the new server's
    // port.
    m_server.reset();
    standin::ServerOptions options;
    options.port = 0;
    options.dataDir = m_dataDir;
    options.passwordIterations = 1000;
    options.logRequests = true;
    m_server = std::make_unique<standin::StandinServer>(options);
    ASSERT_TRUE(m_server->start());
    m_client = std::make_unique<StandinClient>(m_server->port());

    // Captures the process's standard output, where the in-process server writes its log.
    testing::internal::CaptureStdout();
    signUp(phoneA, password, device(1));
    signUp(phoneB, password, device(2));
    EXPECT_EQ(post("login", { { "account", phoneA }, { "password", "wrong-one" } }, device(1)).result(), 11002);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.find(password), std::string::npos);
    EXPECT_EQ(console.find("wrong-one"), std::string::npos);
    // The SMS line proves the capture saw the server's log, so the two absence checks above are
    // not empty.
    EXPECT_NE(console.find("SMS code for " + phoneA), std::string::npos);

    m_server.reset(); // closes the database, folding the journal into the file
    // Every file in the data folder is searched, the database and anything beside it.
    for (const auto& entry : std::filesystem::directory_iterator(m_dataDir))
        EXPECT_EQ(fileBytes(entry.path()).find(password), std::string::npos) << entry.path();

    sqlite3* db = nullptr;
    // Read-only, after the server is gone, to look at the stored rows directly.
    ASSERT_EQ(sqlite3_open_v2((m_dataDir / "standin.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT password_salt, password_hash FROM accounts ORDER BY phone", -1, &statement, nullptr), SQLITE_OK);
    std::vector<std::string> salts;
    std::vector<std::string> hashes;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Salts and hashes are blobs copied by their byte length, since they may hold zero bytes.
        salts.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement, 0)), sqlite3_column_bytes(statement, 0));
        hashes.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement, 1)), sqlite3_column_bytes(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    ASSERT_EQ(hashes.size(), 2u);
    // Rows are ordered by phone, so index 0 is A: a 16-byte salt and a 32-byte hash.
    EXPECT_EQ(salts[0].size(), 16u);
    EXPECT_EQ(hashes[0].size(), 32u);
    EXPECT_NE(salts[0], salts[1]) << "every password has its own salt";
    // Both accounts share one password, so their differing hashes come from their differing salts.
    EXPECT_NE(hashes[0], hashes[1]) << "the same password stores differently";
}
