#pragma once

#include <httplib.h>

#include <string>

namespace standin {

class Backend;

// The points mall's side, played by the stand-in: a small site of its own with a home
// page, an item page and an exchange-record page, and the auto-login address that the
// signed login link opens. Its links carry the mall's command words, its app-call login
// address and, on the item page, the share meta element, so that the app's mall screens
// can be walked as against the real service. Every address follows the port the
// stand-in runs on.
//
// The auto-login address keeps the account named by "uid" in a cookie of the site and
// sends the browser on to the page named by "redirect" (by its path, whatever host it
// names; the site never sends a browser elsewhere), else to the home page.
class MallSite {
public:
    static constexpr const char* root = "/standin/mall";
    static constexpr const char* autoLoginPath = "/standin/mall/autoLogin/autologin";
    static constexpr const char* homePath = "/standin/mall/index";
    static constexpr const char* itemPath = "/standin/mall/item";
    static constexpr const char* recordPath = "/standin/mall/crecord/record";

    explicit MallSite(Backend& backend);
    void install(httplib::Server& http);

private:
    void autoLogin(const httplib::Request&, httplib::Response&);
    void home(const httplib::Request&, httplib::Response&);
    void item(const httplib::Request&, httplib::Response&);
    void record(const httplib::Request&, httplib::Response&);

    // The account the browser's cookie names, empty without one.
    static std::string account(const httplib::Request&);
    // "我的积分:N" for the account, or the invitation to log in.
    std::string creditsLine(const std::string& account);
    std::string loginLink(const std::string& account) const;
    // Where a redirect lands on this site: its path when that is a page here.
    std::string landing(const std::string& redirect) const;

    Backend& m_backend;
};

}
