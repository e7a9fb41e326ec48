#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/URLRequest.h"
#include "platform/ui/WebView.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class CreditWebView;

// One page of the points mall on the current navigation stack. The first mall screen of
// a stack answers the mall's commands for the whole stack: it pushes a new mall screen,
// pops one, or pops back to the lowest mall screen, which may then load a given address
// as it comes back into view. The pages asked for while a mall screen is on show carry
// the mall's suffix on their user agent; a screen's first page is asked for as the
// screen loads, before it shows, and goes without it.
//
// The presented form (initWithUrlByPresent, on a CreditNavigationController that a
// screen presents) answers the commands on its own stack and leaves with its "返回"
// item; while such a screen lives, no pushed mall screen holds a stack.
class CreditWebViewController : public BaseReturnViewController, public platform::WebViewDelegate {
public:
    static constexpr const char* userAgentSuffix = " Duiba/1.0.1";

    // With the signed address the server hands out.
    explicit CreditWebViewController(std::string url);
    explicit CreditWebViewController(platform::URLRequest request);
    // The first screen of a presented mall: a "返回" item on the left that dismisses its
    // stack, and the commands answered on that stack.
    static std::shared_ptr<CreditWebViewController> initWithUrlByPresent(std::string url);
    ~CreditWebViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    void webViewDidFailLoadWithError(platform::WebView&, const platform::WebViewError&) override;

    // The "分享" item: tells whoever listens what the page offers to share.
    void onShareClick();
    // The "返回" item of the presented form: the presented stack slides away.
    void dismiss();
    // Loads the request in the page, for the screen that presented a mall over this one.
    void refreshParentPage(const platform::URLRequest&);
    // The stack the commands work on: this screen's own while a presented mall lives,
    // else the held one; none once it has gone.
    std::shared_ptr<platform::NavigationController> getNavCon();
    // Whether a presented mall screen lives now.
    static bool isPresented();

    void shouldNewOpen(const platform::Notification&);
    void shouldBackRefresh(const platform::Notification&);
    void shouldBack(const platform::Notification&);
    void shouldBackRoot(const platform::Notification&);
    void shouldBackRootRefresh(const platform::Notification&);
    void setRefreshCurrentUrl(const platform::Notification&);

    // The address the screen was made with.
    const std::string& url() const { return m_request.url; }
    const platform::URLRequest& request() const { return m_request; }
    void setRequest(platform::URLRequest request) { m_request = std::move(request); }
    const std::optional<std::string>& needRefreshUrl() const { return m_needRefreshUrl; }
    void setNeedRefreshUrl(std::optional<std::string> url) { m_needRefreshUrl = std::move(url); }
    const std::shared_ptr<CreditWebView>& webView() const { return m_webView; }
    void setWebView(std::shared_ptr<CreditWebView> view) { m_webView = std::move(view); }
    const std::string& shareUrl() const { return m_shareUrl; }
    void setShareUrl(std::string url) { m_shareUrl = std::move(url); }
    const std::string& shareThumbnail() const { return m_shareThumbnail; }
    void setShareThumbnail(std::string thumbnail) { m_shareThumbnail = std::move(thumbnail); }
    const std::string& shareTitle() const { return m_shareTitle; }
    void setShareTitle(std::string title) { m_shareTitle = std::move(title); }
    const std::string& shareSubtitle() const { return m_shareSubtitle; }
    void setShareSubtitle(std::string subtitle) { m_shareSubtitle = std::move(subtitle); }
    const std::shared_ptr<platform::BarButtonItem>& shareButton() const { return m_shareButton; }
    void setShareButton(std::shared_ptr<platform::BarButtonItem> item) { m_shareButton = std::move(item); }
    const std::shared_ptr<platform::ActivityIndicatorView>& activity() const { return m_activity; }
    void setActivity(std::shared_ptr<platform::ActivityIndicatorView> activity) { m_activity = std::move(activity); }

    // The web views' own user agent, read once for the life of the process.
    static const std::string& plainUserAgent();

private:
    void observe(const std::string& name, void (CreditWebViewController::*handler)(const platform::Notification&));
    // The lowest mall screen of the stack, if any.
    static std::shared_ptr<CreditWebViewController> lowestMallScreen(const platform::NavigationController&);
    void backRoot(const platform::Notification&, bool refresh);
    void observeCommands();

    std::optional<std::string> m_needRefreshUrl;
    platform::URLRequest m_request;
    std::shared_ptr<CreditWebView> m_webView;
    std::string m_shareUrl;
    std::string m_shareThumbnail;
    std::string m_shareTitle;
    std::string m_shareSubtitle;
    std::shared_ptr<platform::BarButtonItem> m_shareButton;
    std::shared_ptr<platform::ActivityIndicatorView> m_activity;
    // The presented form's "返回" item; it keeps its place over the base class's back
    // button, which could not pop the only screen of the presented stack.
    std::shared_ptr<platform::BarButtonItem> m_dismissItem;
};
