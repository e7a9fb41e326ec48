/*
 * Implements the account actions the server answers: registration, naming an inviter, password
 * reset, login, logout, and reading and writing the profile. addTo puts each handler in the
 * ActionTable with the access it needs. A handler reads fields from the ActionRequest, checks
 * them, does its work in one Transaction on the backend's database and replies through
 * Reply::result with Success or one of the numbered codes below; one that returns before commit()
 * leaves its transaction uncommitted. Slow password hashing happens before any transaction is
 * opened. SMS codes and reset permits come from backend.sms() and are handed back through
 * onRollback if the transaction is not kept.
 */
#include "tools/standin-server/standin/AccountActions.h"

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/Money.h"
#include "tools/standin-server/standin/PasswordHasher.h"
#include "tools/standin-server/standin/Reply.h"
#include "tools/standin-server/standin/TextRules.h"
#include "tools/standin-server/standin/TimeText.h"

#include <optional>

namespace standin {

namespace {

using nlohmann::json;

// The app receives these numbers; each action has its own block: 10xxx register, 11xxx login,
// 12xxx invite, 15xxx password.
enum RegisterResult : int {
    RegisterDeviceTaken = 10001,
    RegisterUserExists = 10002,
    RegisterInformationMissing = 10003,
    RegisterWrongCode = 10004,
    RegisterBadInput = 10005,
};

enum InviteResult : int {
    InviteAlreadyFilled = 12001,
    InviteInvalidCode = 12002,
    InviteOwnCode = 12003,
    InviteOwnInvitee = 12004,
    InviteRefused = 12005,
};

enum PasswordResult : int {
    PasswordNoAccount = 15001,
    PasswordBadFormat = 15002,
    PasswordNotVerified = 15003,
};

enum LoginResult : int {
    LoginNoAccount = 11001,
    LoginWrongPassword = 11002,
    LoginWrongDevice = 11003,
};

// ProfileRejected shares 10001 with RegisterDeviceTaken, but only submitDetailInfo returns it.
constexpr int ProfileRejected = 10001;
// Limits counted by TextRules::hasCharacters, inclusive at both ends.
constexpr size_t minPasswordCharacters = 6;
constexpr size_t maxPasswordCharacters = 32;

// The app's binding screen sends the typed code followed by "_ios".
std::string typedCode(std::string code)
{
    constexpr std::string_view suffix = "_ios";
    // "123456_ios" becomes "123456" and a code without the suffix is kept; "_ios" alone becomes
    // empty, which registerAccount reports as missing information.
    if (code.size() >= suffix.size() && code.compare(code.size() - suffix.size(), suffix.size(), suffix) == 0)
        code.resize(code.size() - suffix.size());
    return code;
}

bool isGoodPassword(const std::string& password)
{
    return TextRules::hasCharacters(password, minPasswordCharacters, maxPasswordCharacters) && !TextRules::isBlank(password);
}

struct StoredAccount {
    PasswordHash password;
    std::string device;
    std::string inviter;
};

std::optional<StoredAccount> storedAccount(Transaction& transaction, const std::string& phone)
{
    // No row for the phone gives nullopt, which callers read as "no such account".
    auto query = transaction.prepare("SELECT password_salt, password_hash, password_iterations, device, inviter"
                                     " FROM accounts WHERE phone = ?1");
    query.bindAll(phone);
    if (!query.step())
        return std::nullopt;
    StoredAccount account;
    account.password.salt = query.blob(0);
    account.password.hash = query.blob(1);
    account.password.iterations = static_cast<int>(query.integer(2));
    account.device = query.text(3);
    account.inviter = query.text(4);
    return account;
}

json exchangeRecords(Transaction& transaction, const std::string& phone)
{
    json records = json::array();
    // Newest payouts come first, by descending id.
    auto query = transaction.prepare("SELECT id, item_id, count, total_price, item_title, state FROM payouts"
                                     " WHERE phone = ?1 ORDER BY id DESC");
    query.bindAll(phone);
    while (query.step()) {
        // Stored totals go through Money::yuan before they are sent.
        records.push_back({
            { "account", phone },
            { "itemId", query.integer(1) },
            { "id", query.integer(0) },
            { "count", query.integer(2) },
            { "totalPrice", Money::yuan(query.integer(3)) },
            { "itemTitle", query.text(4) },
            { "state", query.integer(5) },
        });
    }
    return records;
}

// The account summary that the app archives after a login.
json loginInfo(Transaction& transaction, const std::string& phone, bool firstLogin)
{
    // Columns: whether an inviter is set, the profile flag, the three commissions summed, the
    // balance, the invite key, and how many accounts name this phone as their inviter (direct
    // invitees only).
    auto query = transaction.prepare("SELECT inviter IS NOT NULL, detail_info, commission_1 + commission_2 + commission_3,"
                                     " balance, invite_key, (SELECT COUNT(*) FROM accounts AS friends WHERE friends.inviter = accounts.phone)"
                                     " FROM accounts WHERE phone = ?1");
    query.bindAll(phone);
    if (!query.step())
        return json::object();
    // tixianquan, unlockGain and licaiTotal are always sent as 0.
    return {
        { "inviteKeySubmited", query.integer(0) },
        { "tixianquan", 0 },
        { "detailInfo", query.integer(1) },
        { "todayGain", Money::yuan(Ledger::todayGain(transaction, phone)) },
        { "firstLogin", firstLogin ? 1 : 0 },
        { "friendShareGain", Money::yuan(query.integer(2)) },
        { "duihuanjilu", exchangeRecords(transaction, phone) },
        { "unlockGain", 0 },
        { "lijin", Money::yuan(query.integer(3)) },
        { "inviteKey", query.text(4) },
        { "licaiTotal", 0 },
        { "friendCount", query.integer(5) },
    };
}

}

void AccountActions::addTo(ActionTable& table)
{
    using Access = ActionTable::Access;
    // Registration, inviting, password reset and login need no session.
    table.add("register", Access::Anyone, registerAccount);
    table.add("invite", Access::Anyone, invite);
    table.add("modifyPassword", Access::Anyone, modifyPassword);
    table.add("login", Access::Anyone, login);
    // A device may still believe itself logged in after its session has gone (a password
    // reset elsewhere, a fresh data folder): its logout must still go through, or the app
    // has no way back to its login screen.
    table.add("logout", Access::Anyone, logout);
    // Profile reading and writing need a signed-in session.
    table.add("myDetailInfo", Access::SignedIn, myDetailInfo);
    table.add("submitDetailInfo", Access::SignedIn, submitDetailInfo);
}

json AccountActions::registerAccount(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    std::string password = request.text("password");
    std::string code = typedCode(request.text("code"));
    // Emptiness is checked first, so a code that was only "_ios" gets InformationMissing rather
    // than WrongCode.
    if (phone.empty() || password.empty() || code.empty())
        return Reply::result(RegisterInformationMissing);
    if (!TextRules::isPhoneNumber(phone) || !isGoodPassword(password))
        return Reply::result(RegisterBadInput);

    // The slow hash is made before the database is locked.
    PasswordHash hash = PasswordHasher::hash(password, backend.options().passwordIterations);

    Transaction transaction(backend.database());
    // The code is consumed only after the account and device checks pass, so a refused
    // registration leaves it unspent.
    if (storedAccount(transaction, phone))
        return Reply::result(RegisterUserExists);
    // With device binding, a device that already holds an account cannot register another.
    if (backend.options().bindDevices) {
        auto query = transaction.prepare("SELECT 1 FROM accounts WHERE device = ?1");
        query.bindAll(request.device());
        if (query.step())
            return Reply::result(RegisterDeviceTaken);
    }
    // consume yields the spent code only when it matches the phone's code.
    auto spent = backend.sms().consume(phone, code);
    if (!spent)
        return Reply::result(RegisterWrongCode);
    // The code pays for this account alone: a registration that is not kept leaves it live.
    transaction.onRollback([&sms = backend.sms(), phone, code = std::move(*spent)] { sms.giveBack(phone, code); });

    // The new row carries the registering device, a fresh invite key, the time and the configured
    // number of draws.
    transaction.run("INSERT INTO accounts (phone, password_salt, password_hash, password_iterations, device, invite_key,"
                    " register_time, draws) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        phone, hash.salt, hash.hash, hash.iterations, request.device(), Backend::newInviteKey(transaction),
        TimeText::now(), backend.seed().settings.drawsForNewAccount);
    // The bonus is credited in the same transaction, so it is kept only together with the account
    // row.
    backend.ledger().credit(transaction, phone, backend.seed().settings.registerBonusFen, backend.seed().settings.registerBonusTitle);
    transaction.commit();
    return Reply::result(Success);
}

json AccountActions::invite(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    std::string key = request.text("inviteKey");
    // Keys are matched upper case, so "ab12" finds an account whose key is "AB12".
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }

    Transaction transaction(backend.database());
    auto account = storedAccount(transaction, phone);
    // Sent right after registration, before any login: only the device that
    // registered the account may name its inviter.
    if (!account || account->device != request.device())
        return Reply::result(InviteRefused);
    if (!account->inviter.empty())
        return Reply::result(InviteAlreadyFilled);

    auto ownerQuery = transaction.prepare("SELECT phone FROM accounts WHERE invite_key = ?1");
    ownerQuery.bindAll(key);
    // key.empty() is tested first, so an empty key never runs the query.
    if (key.empty() || !ownerQuery.step())
        return Reply::result(InviteInvalidCode);
    std::string owner = ownerQuery.text(0);
    if (owner == phone)
        return Reply::result(InviteOwnCode);

    // No circles: the code's owner must not descend from this account.
    std::string ancestor = owner;
    // Walks from the owner up the inviter links until an account has none; reaching phone means
    // the new link would close a circle. If A invited B and A then offers B's key, owner is B, the
    // walk goes B to A, and A is phone, so the invite is refused.
    for (;;) {
        auto up = transaction.prepare("SELECT inviter FROM accounts WHERE phone = ?1");
        up.bindAll(ancestor);
        if (!up.step() || up.isNull(0))
            break;
        ancestor = up.text(0);
        if (ancestor == phone)
            return Reply::result(InviteOwnInvitee);
    }

    // The link, the owner's bonus and the owner's mission settlement are all kept or lost
    // together.
    transaction.run("UPDATE accounts SET inviter = ?1 WHERE phone = ?2", owner, phone);
    backend.ledger().credit(transaction, owner, backend.seed().inviteBonusFen, "邀请好友奖励");
    backend.missions().settle(transaction, owner);
    transaction.commit();
    return Reply::result(Success);
}

json AccountActions::modifyPassword(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    std::string password = request.text("newPassword");
    // The format is checked before the slow hash and before any lookup.
    if (!isGoodPassword(password))
        return Reply::result(PasswordBadFormat);
    PasswordHash hash = PasswordHasher::hash(password, backend.options().passwordIterations);

    Transaction transaction(backend.database());
    // The account is checked before the permit is taken, so an unknown phone leaves a permit
    // untouched.
    if (!storedAccount(transaction, phone))
        return Reply::result(PasswordNoAccount);
    // The request carries no proof of the SMS code, so the change is allowed
    // only shortly after the code was checked right for this number.
    auto permit = backend.sms().takeResetPermit(phone);
    if (!permit)
        return Reply::result(PasswordNotVerified);
    // On rollback the permit goes back with its original expiry.
    transaction.onRollback([&sms = backend.sms(), phone, expires = *permit] { sms.giveBackResetPermit(phone, expires); });
    transaction.run("UPDATE accounts SET password_salt = ?1, password_hash = ?2, password_iterations = ?3 WHERE phone = ?4",
        hash.salt, hash.hash, hash.iterations, phone);
    // A new password ends every session that the old one opened.
    transaction.run("DELETE FROM sessions WHERE phone = ?1", phone);
    transaction.commit();
    return Reply::result(Success);
}

json AccountActions::login(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    std::string password = request.text("password");
    std::optional<StoredAccount> account;
    {
        // The inner scope ends this transaction before the slow password check, so the database is
        // not held during it.
        Transaction transaction(backend.database());
        account = storedAccount(transaction, phone);
    }
    if (!account)
        return Reply::result(LoginNoAccount);
    // The slow check runs without the database's lock.
    if (!PasswordHasher::matches(password, account->password))
        return Reply::result(LoginWrongPassword);

    Transaction transaction(backend.database());
    // The device check uses the account read in the first transaction.
    if (backend.options().bindDevices && account->device != request.device())
        return Reply::result(LoginWrongDevice);
    auto query = transaction.prepare("SELECT logins, register_time FROM accounts WHERE phone = ?1");
    query.bindAll(phone);
    // The row is read again in the second transaction; if it is gone by then, the reply is
    // LoginNoAccount.
    if (!query.step())
        return Reply::result(LoginNoAccount);
    // firstLogin is true only while the login counter is still 0, before this login raises it.
    bool firstLogin = query.integer(0) == 0;
    std::string registerTime = query.text(1);
    transaction.run("UPDATE accounts SET logins = logins + 1 WHERE phone = ?1", phone);
    // OR IGNORE turns a constraint clash into no new row rather than a failed login.
    transaction.run("INSERT OR IGNORE INTO sessions (phone, device) VALUES (?1, ?2)", phone, request.device());
    json reply = Reply::result(Success);
    reply["registerTime"] = registerTime;
    // The summary is read after the counter and session changes, inside the same transaction.
    reply["info"] = loginInfo(transaction, phone, firstLogin);
    transaction.commit();
    return reply;
}

json AccountActions::logout(Backend& backend, const ActionRequest& request)
{
    // Only this device's own session of the account ends, if it has one.
    Transaction transaction(backend.database());
    // The reply is Success even when no session row matched.
    transaction.run("DELETE FROM sessions WHERE phone = ?1 AND device = ?2", request.account(), request.device());
    transaction.commit();
    return Reply::result(Success);
}

json AccountActions::myDetailInfo(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    auto query = transaction.prepare("SELECT nickname, sex, address FROM accounts WHERE phone = ?1");
    query.bindAll(request.account());
    // An account without a row gets an empty info object, still with Success.
    json info = json::object();
    if (query.step())
        info = { { "nickname", query.text(0) }, { "sex", query.text(1) }, { "address", query.text(2) } };
    json reply = Reply::result(Success);
    reply["info"] = std::move(info);
    return reply;
}

json AccountActions::submitDetailInfo(Backend& backend, const ActionRequest& request)
{
    std::string nickname = request.text("nickname");
    std::string sex = request.text("sex");
    std::string address = request.text("address");
    // Nickname 1 to 32 characters and address 1 to 128, neither blank, and sex exactly "1" or "2";
    // anything else gets ProfileRejected.
    if (TextRules::isBlank(nickname) || TextRules::isBlank(address) || !TextRules::hasCharacters(nickname, 1, 32)
        || !TextRules::hasCharacters(address, 1, 128) || (sex != "1" && sex != "2"))
        return Reply::result(ProfileRejected);

    Transaction transaction(backend.database());
    // detail_info = 1 is what loginInfo later reports as detailInfo, and the account's missions
    // are settled in the same transaction.
    transaction.run("UPDATE accounts SET nickname = ?1, sex = ?2, address = ?3, detail_info = 1 WHERE phone = ?4",
        nickname, sex, address, request.account());
    backend.missions().settle(transaction, request.account());
    transaction.commit();
    return Reply::result(Success);
}

}
