#include "tools/standin-server/standin/MallSite.h"

#include "tools/standin-server/standin/Backend.h"
#include "tools/standin-server/standin/Database.h"
#include "tools/standin-server/standin/GuardedHttpServer.h"
#include "tools/standin-server/standin/Ledger.h"
#include "tools/standin-server/standin/PrintableText.h"
#include "tools/standin-server/standin/TextRules.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace standin {

namespace {

using nlohmann::json;

constexpr const char* sessionCookie = "standin_mall_uid";

// Each input character is handled once, so output is never escaped twice. Because both quote kinds
// are replaced, the result may sit in element content or in either kind of quoted attribute.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string link(const std::string& href, const std::string& text)
{
    return "<p><a href=\"" + escaped(href) + "\">" + escaped(text) + "</a></p>";
}

// The title is escaped here, but head and body are inserted as they are, so callers escape
// whatever they put in them.
void sendPage(httplib::Response& response, const std::string& title, const std::string& head, const std::string& body)
{
    response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escaped(title) + "</title>" + head + "</head><body>"
            + body + "</body></html>",
        "text/html; charset=utf-8");
}

// Linear search that returns the first goods whose id matches, or nullptr when none does. at()
// throws if "goods" or an "id" is missing.
const json* goodsById(const json& mall, std::int64_t id)
{
    for (const json& goods : mall.at("goods"))
        if (goods.at("id").get<std::int64_t>() == id)
            return &goods;
    return nullptr;
}

// The share meta's content is split at "|": none may stand inside a part.
std::string sharePart(std::string text)
{
    // For example, "a|b" becomes "a/b", so the app still splits the meta into exactly its four
    // parts.
    for (char& c : text)
        if (c == '|')
            c = '/';
    return text;
}

}

MallSite::MallSite(Backend& backend)
    : m_backend(backend)
{
}

// The handlers capture this, so the MallSite must outlive the server it is installed on.
void MallSite::install(httplib::Server& http)
{
    http.Get(autoLoginPath, [this](const httplib::Request& request, httplib::Response& response) { autoLogin(request, response); });
    http.Get(homePath, [this](const httplib::Request& request, httplib::Response& response) { home(request, response); });
    http.Get(itemPath, [this](const httplib::Request& request, httplib::Response& response) { item(request, response); });
    http.Get(recordPath, [this](const httplib::Request& request, httplib::Response& response) { record(request, response); });
}

std::string MallSite::account(const httplib::Request& request)
{
    // Walks the Cookie header pair by pair, split at ';' with leading spaces trimmed. It returns
    // the first session cookie whose value passes isPhoneNumber. A session cookie with any other
    // value is skipped, and later pairs are still searched.
    std::string cookies = request.get_header_value("Cookie");
    std::string key = std::string(sessionCookie) + "=";
    for (std::size_t at = 0; at < cookies.size();) {
        std::size_t end = cookies.find(';', at);
        std::string_view pair = std::string_view(cookies).substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.starts_with(key) && TextRules::isPhoneNumber(pair.substr(key.size())))
            return std::string(pair.substr(key.size()));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

std::string MallSite::creditsLine(const std::string& account)
{
    if (account.empty())
        return "<p>登录后查看积分</p>";
    std::int64_t balance;
    {
        // The braces end the read-only transaction before the line below is built; it is never
        // committed.
        Transaction transaction(m_backend.database());
        balance = Ledger::balance(transaction, account);
    }
    // The balance is in fen, hence the division by 100. For example, 250 fen at 100 points per
    // yuan shows 250 points.
    return "<p>我的积分:" + std::to_string(balance * m_backend.seed().settings.mallPointsPerYuan / 100) + "</p>";
}

std::string MallSite::loginLink(const std::string& account) const
{
    // The app-call address: the app, not the web, is asked to log the user in.
    return link(m_backend.seed().mall.at("appCallScheme").get<std::string>() + "://duiba/login", account.empty() ? "登录" : "切换账号");
}

std::string MallSite::landing(const std::string& redirect) const
{
    std::string path = redirect;
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    std::string query;
    if (auto mark = path.find_first_of("?#"); mark != std::string::npos) {
        // The query runs from '?' up to any '#', so the fragment is dropped. A '#' that comes
        // before any '?' leaves no query at all.
        query = path[mark] == '?' ? path.substr(mark, path.find('#', mark) - mark) : std::string();
        path = path.substr(0, mark);
    }
    // A path outside the site is put under root, so "/item" is tried as "/standin/mall/item".
    if (!path.starts_with(std::string(root) + "/"))
        path = root + path;
    // Only the three page paths pass. Anything else, the auto-login path included, lands on the
    // home page without its query.
    for (const char* page : { homePath, itemPath, recordPath })
        if (path == page)
            return path + query;
    return homePath;
}

void MallSite::autoLogin(const httplib::Request& request, httplib::Response& response)
{
    std::string uid = request.get_param_value("uid");
    // The cookie is set only for a uid that passes isPhoneNumber; any other uid redirects without
    // touching an existing cookie. Path=root keeps the cookie to this site's pages.
    if (TextRules::isPhoneNumber(uid))
        response.set_header("Set-Cookie", std::string(sessionCookie) + "=" + uid + "; Path=" + root + "; HttpOnly");
    // The redirect always starts at the base address, so a redirect naming another host still
    // lands on this site.
    response.set_redirect(m_backend.baseAddress() + landing(request.get_param_value("redirect")), 302);
}

void MallSite::home(const httplib::Request& request, httplib::Response& response)
{
    std::string who = account(request);
    std::string body = creditsLine(who) + loginLink(who) + "<h3>热门兑换</h3><ul>";
    for (const json& goods : m_backend.seed().mall.at("goods")) {
        // The href is escaped when it is written out, so its '&' reaches the browser as "&amp;".
        std::string href = std::string(itemPath) + "?id=" + std::to_string(goods.at("id").get<std::int64_t>()) + "&dbnewopen";
        body += "<li><a href=\"" + escaped(href) + "\">" + escaped(goods.at("title").get<std::string>()) + "</a>"
            + std::to_string(goods.at("credits").get<std::int64_t>()) + "积分</li>";
    }
    body += "</ul>" + link(std::string(recordPath) + "?dbnewopen", "兑换记录");
    sendPage(response, "积分商城", "", body);
}

void MallSite::item(const httplib::Request& request, httplib::Response& response)
{
    std::string id = request.get_param_value("id");
    // Only an id that isDecimalNumber accepts is looked up. Any other id, or one that matches no
    // goods, gets the 404 page.
    const json* goods = TextRules::isDecimalNumber(id) ? goodsById(m_backend.seed().mall, std::stoll(id)) : nullptr;
    if (!goods) {
        // The id goes into the message only through printable. The page body below is still set
        // after the refusal, and it holds a link back.
        GuardedHttpServer::refuse(response, 404, "no goods with id " + printable(id));
        sendPage(response, "商品不存在", "", link(std::string(homePath) + "?dbback", "返回上一页"));
        return;
    }
    const std::string& base = m_backend.baseAddress();
    std::string title = goods->at("title").get<std::string>();
    std::string subtitle = goods->value("subtitle", std::string());
    std::string self = std::string(itemPath) + "?id=" + std::to_string(goods->at("id").get<std::int64_t>());
    // The share meta's four parts, in order, are the item's own address, the picture's address
    // (the seed's path put after the base), the title and the subtitle.
    std::string share = sharePart(base + self) + "|" + sharePart(base + goods->value("picture", std::string())) + "|" + sharePart(title) + "|"
        + sharePart(subtitle);
    std::string who = account(request);
    // The refresh link's redirect is the item's full address, percent-encoded so that it stays one
    // query value. landing later cuts it back to the item path.
    std::string body = "<p>" + escaped(subtitle) + "</p><p>所需积分:" + std::to_string(goods->at("credits").get<std::int64_t>()) + "</p>"
        + creditsLine(who)
        + link(std::string(recordPath) + "?dbnewopen", "兑换记录")
        + link(std::string(autoLoginPath) + "?redirect=" + TextRules::percentEncoded(base + self), "刷新登录")
        + link(std::string(homePath) + "?dbbackrefresh", "返回首页并刷新")
        + link(std::string(homePath) + "?dbback", "返回上一页");
    sendPage(response, title, "<meta id=\"duiba-share-url\" content=\"" + escaped(share) + "\">", body);
}

void MallSite::record(const httplib::Request& request, httplib::Response& response)
{
    std::string who = account(request);
    // Without an account, the page offers the login link. With one, it always says there are no
    // records.
    std::string body = who.empty() ? "<p>登录后查看兑换记录</p>" + loginLink(who) : std::string("<p>还没有兑换记录</p>");
    body += link(std::string(homePath) + "?dbbackroot", "回到商城首页")
        + link(std::string(homePath) + "?dbbackrootrefresh", "回到首页并刷新")
        + link(std::string(homePath) + "?dbback", "返回上一页");
    sendPage(response, "兑换记录", "", body);
}

}
