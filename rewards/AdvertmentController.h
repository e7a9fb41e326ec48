#pragma once

#include "platform/ui/WebView.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// The ad page "任务": the web page of an ad whose click the server has taken.
class AdvertmentController : public BaseReturnViewController {
public:
    void viewDidLoad() override;

    // Made on first use.
    const std::shared_ptr<platform::WebView>& webView();
    void setWebView(std::shared_ptr<platform::WebView> view) { m_webView = std::move(view); }
    const std::string& urlString() const { return m_urlString; }
    void setUrlString(std::string url) { m_urlString = std::move(url); }

private:
    std::shared_ptr<platform::WebView> m_webView;
    std::string m_urlString;
};
