/*
 * A web view that is its own delegate: every factory goes through make, which sets that delegate.
 * initWithFrame adds page scaling, and initWithFrameAndUrl also stores the address. Each load
 * request is checked in turn. An autologin visit is announced and still loads. An app-scheme login
 * address is announced and blocked. An address carrying a command word is posted under that word
 * and blocked. Anything else loads. Start, finish and fail events go to the weakly held
 * webDelegate, if it is still alive.
 */
#include "rewards/CreditWebView.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"

#include <cstdint>
#include <vector>

using namespace platform;

namespace {

// Longer words first where one holds another: "dbbackrootrefresh" before "dbbackroot"
// before "dbback".
const char* const creditWebCommands[] = { "dbnewopen", "dbbackrefresh", "dbbackrootrefresh", "dbbackroot", "dbback" };

}

std::shared_ptr<CreditWebView> CreditWebView::make(const Rect& frame)
{
    auto view = std::make_shared<CreditWebView>();
    view->setFrame(frame);
    view->setDelegate(view);
    return view;
}

std::shared_ptr<CreditWebView> CreditWebView::init()
{
    return make({});
}

std::shared_ptr<CreditWebView> CreditWebView::initWithFrame(const Rect& frame)
{
    auto view = make(frame);
    view->setScalesPageToFit(true);
    return view;
}

std::shared_ptr<CreditWebView> CreditWebView::initWithFrameAndUrl(const Rect& frame, std::string url)
{
    auto view = initWithFrame(frame);
    view->m_url = std::move(url);
    return view;
}

Value CreditWebView::handle(const WebView* view)
{
    // The view's address is turned into an integer, so a receiver can compare the value with the
    // handle of its own web view.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(view));
}

std::string CreditWebView::appCallScheme()
{
    return AppEnvironment::shared().serviceKey("mall.appCallScheme");
}

bool CreditWebView::webViewShouldStartLoadWithRequestNavigationType(WebView&, const URLRequest& request, WebViewNavigationType)
{
    const std::string& address = request.absoluteString();
    auto& center = NotificationCenter::defaultCenter();

    // The match ignores case. The notification names no sender, and the load still goes ahead.
    if (Text::lowercase(address).find("autologin/autologin") != std::string::npos)
        center.post("duiba-autologin-visit", nullptr, Value { { "webView", handle(this) } });

    auto pieces = Text::componentsSeparatedByString(address, "://");
    if (pieces.size() > 1 && pieces[0] == appCallScheme() && pieces[1].starts_with("duiba/")) {
        auto path = Text::componentsSeparatedByString(pieces[1], "/");
        if (path.size() == 2 && path[1] == "login") {
            center.post("duiba-login-click", this, Value { { "currentUrl", this->request().absoluteString() }, { "webView", handle(this) } });
            return false;
        }
    }

    // Every address is looked at, whichever host it names: the mall service puts its
    // commands on addresses of its own choosing.
    for (const char* word : creditWebCommands) {
        auto at = address.find(word);
        if (at == std::string::npos)
            continue;
        std::string changed = address;
        changed.replace(at, std::char_traits<char>::length(word), "none");
        center.post(word, nullptr, Value { { "url", changed } });
        return false;
    }
    return true;
}

void CreditWebView::webViewDidStartLoad(WebView& view)
{
    // The delegate is held weakly; once it has gone, these events are dropped.
    if (auto delegate = webDelegate())
        delegate->webViewDidStartLoad(view);
}

void CreditWebView::webViewDidFinishLoad(WebView& view)
{
    if (auto delegate = webDelegate())
        delegate->webViewDidFinishLoad(view);
}

void CreditWebView::webViewDidFailLoadWithError(WebView& view, const WebViewError& error)
{
    if (auto delegate = webDelegate())
        delegate->webViewDidFailLoadWithError(view, error);
}
