#pragma once

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "server/WXinShareListAds.h"
#include "support/BaseReturnViewController.h"

#include <memory>

// "微信分享任务": one share task's reward so far and in full, a preview of its page, and
// the button that shares the page's link card straight to the WeChat Moments editor.
// The server follows the earnings through the link (task id and account); nothing is
// sent to it after a share.
class ShareDetailController : public BaseReturnViewController, public platform::WebViewDelegate {
public:
    ~ShareDetailController() override;

    void viewDidLoad() override;

    // The task shown; set by the list before the screen is pushed.
    const std::shared_ptr<WXinShareListAds>& ads() const { return m_ads; }
    void setAds(std::shared_ptr<WXinShareListAds> ads) { m_ads = std::move(ads); }
    // The preview, made on first use.
    const std::shared_ptr<platform::WebView>& webView();
    const std::shared_ptr<platform::ActivityIndicatorView>& activity() const { return m_activity; }

    void btnClick(platform::Button&);
    // The link the share carries: the task's page with its id and the account.
    std::optional<std::string> shareLink() const;

    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    void webViewDidFailLoadWithError(platform::WebView&, const platform::WebViewError&) override;

private:
    std::shared_ptr<WXinShareListAds> m_ads;
    std::shared_ptr<platform::WebView> m_webView;
    std::shared_ptr<platform::ActivityIndicatorView> m_activity;
};
