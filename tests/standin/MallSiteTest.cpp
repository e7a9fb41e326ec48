#include "tests/standin/StandinFixture.h"

#include <httplib.h>

namespace {

class MallSite : public StandinFixture {
protected:
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_server->port()); }
    // A browser of the mall's site: no redirect followed, the session cookie sent when
    // there is one.
    httplib::Result get(const std::string& target, const std::string& account = {})
    {
        httplib::Client browser("127.0.0.1", m_server->port());
        httplib::Headers headers;
        if (!account.empty())
            headers.emplace("Cookie", "other=1; standin_mall_uid=" + account);
        return browser.Get(target, headers);
    }
};

}

// The signed login link names the stand-in's own auto-login address on the port it runs
// on; that address keeps the account in a cookie and lands on the page the redirect
// names by its path, whatever host it names, else on the home page.
TEST_F(MallSite, TheLoginLinkLogsInAndLandsOnTheRedirectsPage)
{
    const std::string phone = "13600000007";
    signUp(phone, "secret12", device(1));
    Answer answer = post("getDuibaLoginUrl", { { "account", phone } }, device(1));
    ASSERT_EQ(answer.result(), 10000);
    std::string url = answer.body.value("url", "");
    std::string autoLogin = base() + "/standin/mall/autoLogin/autologin?uid=" + phone + "&credits=300&timestamp=";
    ASSERT_EQ(url.substr(0, autoLogin.size()), autoLogin);

    static const struct {
        const char* redirect;
        const char* lands;
    } cases[] = {
        { nullptr, "/standin/mall/index" },
        { "http://www.duiba.com.cn/crecord/record", "/standin/mall/crecord/record" },
        { "http://127.0.0.1:1/standin/mall/item?id=2#top", "/standin/mall/item?id=2" },
        { "https://elsewhere.example/phishing", "/standin/mall/index" },
        { "/crecord/record/../../../app188/login.kvel", "/standin/mall/index" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect ? c.redirect : "no redirect");
        Answer link = post("getDuibaLoginUrl", c.redirect ? Fields { { "account", phone }, { "redirect", c.redirect } } : Fields { { "account", phone } }, device(1));
        std::string address = link.body.value("url", "");
        auto landed = get(address.substr(base().size()));
        ASSERT_TRUE(landed);
        EXPECT_EQ(landed->status, 302);
        EXPECT_EQ(landed->get_header_value("Location"), base() + c.lands);
        EXPECT_EQ(landed->get_header_value("Set-Cookie"), "standin_mall_uid=" + phone + "; Path=/standin/mall; HttpOnly");
    }
}

// The pages steer the app with the mall's command words, its app-call login address, a
// page that passes through the auto-login address and the share meta element of four
// parts; the logged-in account sees its points.
TEST_F(MallSite, PagesCarryTheMallsCommands)
{
    const std::string phone = "13600000008";
    signUp(phone, "secret12", device(1));
    static const struct {
        const char* target;
        bool loggedIn;
        std::vector<std::string> shows;
    } cases[] = {
        { "/standin/mall/index?none", true,
            { "<title>积分商城</title>", "我的积分:300", "<a href=\"dbap://duiba/login\">切换账号</a>", "<a href=\"/standin/mall/item?id=1&amp;dbnewopen\">话费充值 10元</a>",
                "<a href=\"/standin/mall/crecord/record?dbnewopen\">兑换记录</a>" } },
        { "/standin/mall/index", false, { "登录后查看积分", "<a href=\"dbap://duiba/login\">登录</a>" } },
        { "/standin/mall/item?id=2&none", true,
            { "<title>视频会员月卡</title>", "所需积分:1500",
                "<meta id=\"duiba-share-url\" content=\"BASE/standin/mall/item?id=2|BASE/standin/img/item2-small.png|视频会员月卡|热门剧集抢先看\">",
                "<a href=\"/standin/mall/autoLogin/autologin?redirect=http%3A%2F%2F127.0.0.1%3APORT%2Fstandin%2Fmall%2Fitem%3Fid%3D2\">刷新登录</a>",
                "<a href=\"/standin/mall/index?dbbackrefresh\">", "<a href=\"/standin/mall/index?dbback\">" } },
        { "/standin/mall/crecord/record", true,
            { "<title>兑换记录</title>", "还没有兑换记录", "<a href=\"/standin/mall/index?dbbackroot\">", "<a href=\"/standin/mall/index?dbbackrootrefresh\">",
                "<a href=\"/standin/mall/index?dbback\">" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto page = get(c.target, c.loggedIn ? phone : std::string());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        for (std::string shown : c.shows) {
            for (auto at = shown.find("BASE"); at != std::string::npos; at = shown.find("BASE"))
                shown.replace(at, 4, base());
            if (auto at = shown.find("PORT"); at != std::string::npos)
                shown.replace(at, 4, std::to_string(m_server->port()));
            EXPECT_NE(page->body.find(shown), std::string::npos) << shown << "\n" << page->body;
        }
    }
    auto missing = get("/standin/mall/item?id=99");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// An item is opened by its id in decimal digits and nothing else; any other id is refused
// as an item that does not exist, and the log says which id it was.
TEST_F(MallSite, ItemIdsAreDigitsOnly)
{
    static const struct {
        const char* id;
        int status;
    } cases[] = {
        { "1", 200 },
        { "01", 200 },
        { "2", 200 },
        { "1e3", 404 },
        { "1%00", 404 },
        { "1.0", 404 },
        { "+1", 404 },
        { "-1", 404 },
        { "%201", 404 },
        { "1%20", 404 },
        { "0x1", 404 },
        { "", 404 },
        { "99", 404 },
        { "99999999999999999999", 404 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = get(std::string("/standin/mall/item?id=") + c.id);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, c.status);
    }
    EXPECT_NE(loggedLine("refused GET /standin/mall/item from 127.0.0.1: 404 no goods with id 1e3"), "");
    EXPECT_NE(loggedLine("404 no goods with id 1?"), "");
}
