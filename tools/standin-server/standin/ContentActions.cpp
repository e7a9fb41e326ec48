/*
 * Registers and implements the content actions. Each handler takes the Backend and the parsed
 * request and returns a JSON reply that starts from Reply::result. Handlers that only show fixed
 * content copy parts of the seed (config, banners, apps, share tasks, ads) straight into the
 * reply. Those that read or change an account's state (missions, ad clicks, messages, the mall
 * balance) open a Transaction on the backend's database, which holds the database's mutex until it
 * ends. The actions can be reached only after addTo has entered them into an ActionTable, with the
 * access each one needs.
 */
#include "tools/standin-server/standin/ContentActions.h"

#include "tools/standin-server/standin/ActionTable.h"
#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/MallSite.h"
#include "tools/standin-server/standin/Money.h"
#include "tools/standin-server/standin/Reply.h"
#include "tools/standin-server/standin/TextRules.h"

#include <chrono>

namespace standin {

namespace {

using nlohmann::json;


// One page of a fixed list; a bad index gives an empty page and a failure code.
json page(const json& list, const ActionRequest& request, int pageSize, const char* key)
{
    // An index outside 0..maxPageIndex gives no value here, so the page stays empty and the reply
    // carries NotFound.
    auto index = request.integer("index", 0, ActionRequest::maxPageIndex);
    json entries = json::array();
    if (index) {
        // For example, pageSize 10 and index 2 give entries 20 to 29, fewer when the list ends
        // sooner.
        auto first = static_cast<size_t>(*index) * static_cast<size_t>(pageSize);
        for (size_t i = first; i < list.size() && i < first + static_cast<size_t>(pageSize); ++i)
            entries.push_back(list[i]);
    }
    // An index that is in range but past the list's end still replies Success, with an empty list.
    json reply = Reply::result(index ? Success : NotFound);
    reply[key] = std::move(entries);
    return reply;
}

}

// Every action but getConfig is SignedIn, so its handler can rely on request.account().
void ContentActions::addTo(ActionTable& table)
{
    using Access = ActionTable::Access;
    // The version check runs before login and sends no account.
    table.add("getConfig", Access::Anyone, getConfig);
    table.add("hotAppads", Access::SignedIn, hotAppads);
    table.add("getMissionList", Access::SignedIn, getMissionList);
    table.add("getMissionLijinToGain", Access::SignedIn, getMissionLijinToGain);
    table.add("appadForSingle", Access::SignedIn, appadForSingle);
    table.add("appads", Access::SignedIn, appads);
    table.add("myAppads", Access::SignedIn, myAppads);
    table.add("wxinShareAdList", Access::SignedIn, wxinShareAdList);
    table.add("iosAdList", Access::SignedIn, iosAdList);
    table.add("iosAdClick", Access::SignedIn, iosAdClick);
    table.add("getUserMessages", Access::SignedIn, getUserMessages);
    table.add("getDuibaLoginUrl", Access::SignedIn, getDuibaLoginUrl);
}

// The seed's config goes out as it is, with nothing taken from the request.
json ContentActions::getConfig(Backend& backend, const ActionRequest&)
{
    json reply = Reply::result(Success);
    reply["config"] = backend.seed().config;
    return reply;
}

json ContentActions::hotAppads(Backend& backend, const ActionRequest&)
{
    // A banner list missing from the seed goes out as an empty array, so the reply always has both
    // keys.
    const json& banners = backend.seed().hotAppads;
    json reply = Reply::result(Success);
    reply["appads"] = banners.value("appads", json::array());
    reply["huoDongList"] = banners.value("huoDongList", json::array());
    return reply;
}

// Read only: the transaction is never committed, and the rollback in its destructor leaves nothing
// changed.
json ContentActions::getMissionList(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    json reply = Reply::result(Success);
    reply["list"] = backend.missions().list(transaction, request.account());
    return reply;
}

json ContentActions::getMissionLijinToGain(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    json reply = Reply::result(Success);
    // The pending amount comes in fen and is turned into yuan by Money::yuan for the reply.
    reply["lijin"] = Money::yuan(backend.missions().pendingFen(transaction, request.account()));
    return reply;
}

json ContentActions::appadForSingle(Backend& backend, const ActionRequest& request)
{
    // A missing or out-of-range appId gives the same NotFound as an id the seed does not know.
    auto id = request.integer("appId", 0, ActionRequest::maxIdentifier);
    const json* app = id ? backend.seed().app(*id) : nullptr;
    if (!app)
        return Reply::result(NotFound);
    json reply = Reply::result(Success);
    reply["appad"] = *app;
    return reply;
}

json ContentActions::appads(Backend& backend, const ActionRequest& request)
{
    // Pages through the seed's apps, using the page size set in the seed.
    return page(backend.seed().apps, request, backend.seed().settings.pageSize, "appads");
}

json ContentActions::myAppads(Backend&, const ActionRequest&)
{
    // The stand-in does not follow which promoted apps a device installs.
    json reply = Reply::result(Success);
    // Always an empty list, whatever the account.
    reply["appads"] = json::array();
    return reply;
}

json ContentActions::wxinShareAdList(Backend& backend, const ActionRequest& request)
{
    // The share tasks are paged like the apps, but go out under the key "ads".
    return page(backend.seed().shareTasks, request, backend.seed().settings.pageSize, "ads");
}

json ContentActions::iosAdList(Backend& backend, const ActionRequest&)
{
    json reply = Reply::result(Success);
    // The whole ad list goes out in one reply, with no paging.
    reply["adList"] = backend.seed().ads;
    return reply;
}

json ContentActions::iosAdClick(Backend& backend, const ActionRequest& request)
{
    auto id = request.integer("adId", 0, ActionRequest::maxIdentifier);
    const json* ad = id ? backend.seed().ad(*id) : nullptr;
    if (!ad)
        return Reply::result(NotFound);
    std::string phone = request.account();
    Transaction transaction(backend.database());
    // The primary key (phone, ad_id) makes a repeated click insert nothing, so changes() is 0 and
    // no credit is made.
    transaction.run("INSERT OR IGNORE INTO ad_clicks (phone, ad_id) VALUES (?1, ?2)", phone, *id);
    // Every click opens the ad's page; only the first one pays.
    if (transaction.changes() > 0)
        backend.ledger().credit(transaction, phone, Money::fen(ad->value("lijin", 0.0)), "广告奖励");
    // The click and its credit commit together; if anything throws before this point, the
    // destructor rolls back both.
    transaction.commit();
    return Reply::result(Success);
}

json ContentActions::getUserMessages(Backend& backend, const ActionRequest& request)
{
    Transaction transaction(backend.database());
    // Messages with a null phone go to every account. The newest come first, and id orders
    // messages with the same time.
    auto query = transaction.prepare("SELECT id, phone, type, state, content, time, param_id, title FROM messages"
                                     " WHERE phone IS NULL OR phone = ?1 ORDER BY time DESC, id DESC");
    query.bindAll(request.account());
    json list = json::array();
    while (query.step()) {
        // The keys follow the SELECT's column order, indexes 0 to 7.
        list.push_back({
            { "id", query.integer(0) },
            { "account", query.text(1) },
            { "type", query.text(2) },
            { "state", query.text(3) },
            { "content", query.text(4) },
            { "time", query.text(5) },
            { "paramId", query.text(6) },
            { "title", query.text(7) },
        });
    }
    json reply = Reply::result(Success);
    reply["systemMsgList"] = std::move(list);
    return reply;
}

json ContentActions::getDuibaLoginUrl(Backend& backend, const ActionRequest& request)
{
    std::string phone = request.account();
    std::int64_t balance;
    {
        // Kept in its own scope, so the transaction and the database's mutex are released before
        // the address is built.
        Transaction transaction(backend.database());
        balance = Ledger::balance(transaction, phone);
    }
    // balance is in fen, so credits = fen × pointsPerYuan / 100, with integer division: 1234 fen
    // at 10 points per yuan gives 123.
    const StandinSettings& settings = backend.seed().settings;
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The mall's auto-login address on the stand-in's own mall site.
    std::string url = backend.baseAddress() + MallSite::autoLoginPath + "?uid=" + TextRules::percentEncoded(phone)
        + "&credits=" + std::to_string(balance * settings.mallPointsPerYuan / 100)
        + "&timestamp=" + std::to_string(milliseconds);
    // The redirect is added only when the request has one, and it is percent-encoded like the uid.
    if (request.has("redirect"))
        url += "&redirect=" + TextRules::percentEncoded(request.text("redirect"));
    json reply = Reply::result(Success);
    reply["url"] = url;
    return reply;
}

}
