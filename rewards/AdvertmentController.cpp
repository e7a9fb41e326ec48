/*
 * Shows the page at m_urlString in a web view that webView() makes lazily under the bars. The
 * address must be set before the view loads, because viewDidLoad is the only place that loads it.
 */
#include "rewards/AdvertmentController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/URLRequest.h"

using namespace platform;

void AdvertmentController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("任务");
    webView()->loadRequest(URLRequest::requestWithURL(m_urlString));
    view()->addSubview(webView());
}

const std::shared_ptr<WebView>& AdvertmentController::webView()
{
    if (!m_webView) {
        double W = Screen::mainBounds().width();
        double H = Screen::mainBounds().height();
        m_webView = std::make_shared<WebView>(Rect { 0, 64, W, H - 64 });
        m_webView->setScalesPageToFit(true);
        m_webView->setDataDetectorTypes(DataDetectorTypes::All);
    }
    return m_webView;
}
