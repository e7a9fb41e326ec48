#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

// The web view of a points-mall page. It is its own load-decision delegate: the mall's
// pages steer the app by navigating to addresses that carry command words, which it
// turns into notifications instead of loading them; the other load events go on to
// `webDelegate` (the screen).
class CreditWebView : public platform::WebView, public platform::WebViewDelegate {
public:
    // The scheme of the addresses the mall's pages mean for the app rather than for the
    // web; the mall's login address is this scheme followed by "://duiba/login". The
    // mall service fixes it: the "mall.appCallScheme" setting.
    static std::string appCallScheme();

    // Scales pages to fit; the address is kept and not loaded.
    static std::shared_ptr<CreditWebView> initWithFrameAndUrl(const platform::Rect& frame, std::string url);
    static std::shared_ptr<CreditWebView> initWithFrame(const platform::Rect& frame);
    // No frame yet, and pages at their own size.
    static std::shared_ptr<CreditWebView> init();

    std::shared_ptr<platform::WebViewDelegate> webDelegate() const { return m_webDelegate.lock(); }
    void setWebDelegate(std::weak_ptr<platform::WebViewDelegate> delegate) { m_webDelegate = std::move(delegate); }
    const std::string& url() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }

    bool webViewShouldStartLoadWithRequestNavigationType(platform::WebView&, const platform::URLRequest&, platform::WebViewNavigationType) override;
    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    void webViewDidFailLoadWithError(platform::WebView&, const platform::WebViewError&) override;

    // What a notification's "webView" carries to name a web view.
    static platform::Value handle(const platform::WebView*);

private:
    static std::shared_ptr<CreditWebView> make(const platform::Rect& frame);

    std::weak_ptr<platform::WebViewDelegate> m_webDelegate;
    std::string m_url;
};
