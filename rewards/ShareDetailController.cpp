/*
 * Shows one WeChat share task: the strip with its reward and earnings, a web preview of the task's
 * page, and a floating button that opens the Moments editor. The link shared is the task's page
 * with the ad id and the stored phone number appended; without a page the button only shows a
 * toast. The controller is the web view's delegate and shows a spinner from each load's start
 * until it finishes or fails; the destructor clears that delegate.
 */
#include "rewards/ShareDetailController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/URLRequest.h"
#include "rewards/ShareContentTopView.h"
#include "support/MyTool.h"
#include "support/Toast.h"

#include <string>

using namespace platform;

namespace {

const char* const shareTaskDescription = "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。";

void shareTaskEnded(const ShareResult& result)
{
    // Earnings come from views of the shared page, which the server counts itself.
    if (result.state == ShareState::Fail) {
        // A failure without an error is logged as code 0 and "(null)".
        long code = result.error ? result.error->code : 0;
        std::string description = result.error ? result.error->description : "(null)";
        Log::write("发布失败!error code == " + std::to_string(code) + ", error code == " + description);
        Toast::shareInstance()->showToast("分享失败,请稍后再试");
    } else if (result.state == ShareState::Success) {
        Log::write("分享成功");
        Toast::shareInstance()->showToast("分享成功");
    }
}

}

ShareDetailController::~ShareDetailController()
{
    Log::write("dealloc");
    // The web view no longer points back at the controller being destroyed.
    if (m_webView)
        m_webView->setDelegate({});
}

void ShareDetailController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();
    setTitle("微信分享任务");

    // Without a task both amounts show 0.
    float total = m_ads ? static_cast<float>(m_ads->reward()) : 0;
    float getted = m_ads ? static_cast<float>(m_ads->rewardGetted()) : 0;
    // The strip is 35 tall from y 64, ending at 99 where the web view begins.
    view()->addSubview(std::make_shared<ShareContentTopView>(Rect { 0, 64, W, 35 }, total, getted));

    // Without a task the preview is added but loads nothing.
    if (m_ads)
        webView()->loadRequest(URLRequest::requestWithURL(Values::shownText(m_ads->adPreviewUrl())));
    view()->addSubview(webView());

    // It floats over the bottom of the preview.
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { W / 2 - 75, H - 60 - 20, 150, 40 });
    button->setTitle("立即分享到朋友圈");
    button->setBackgroundColor(Color::rgb(251, 75, 12));
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setAlpha(0.7);
    button->addTarget([this](Control& sender) { btnClick(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    view()->addSubview(button);
}

const std::shared_ptr<WebView>& ShareDetailController::webView()
{
    // Made once, on first use; it fills from y 99 to the screen's bottom.
    if (!m_webView) {
        double W = Screen::mainBounds().width();
        double H = Screen::mainBounds().height();
        m_webView = std::make_shared<WebView>(Rect { 0, 99, W, H - 64 - 35 });
        m_webView->setScalesPageToFit(true);
        m_webView->setDelegate(sharedThis<ShareDetailController>());
        m_webView->setDataDetectorTypes(DataDetectorTypes::All);
    }
    return m_webView;
}

std::optional<std::string> ShareDetailController::shareLink() const
{
    // The task's page already carries a query. Without a page there is nothing the
    // server could count the share by.
    std::optional<std::string> page = m_ads ? Values::stringValue(m_ads->url()) : std::nullopt;
    if (!page || MyTool::isEmpty(Value(*page)))
        return std::nullopt;
    return *page + "&adId=" + std::to_string(Values::saturatingInt32(m_ads->adsIdentifier()))
        + "&account=" + Values::description(MyTool::getObjectForKey("phoneNumber"));
}

void ShareDetailController::btnClick(Button&)
{
    std::optional<std::string> link = shareLink();
    if (!link) {
        Toast::shareInstance()->showToast("该任务暂时无法分享");
        return;
    }
    // The task is present here, since shareLink gives a link only when it is.
    ShareContent content = ShareService::content("", "", ShareService::imageWithUrl(Values::shownText(m_ads->shareIconUrl())),
        Values::shownText(m_ads->shareContent()), *link, shareTaskDescription, ShareMediaType::WebPage);
    // Straight to the Moments editor: there is no platform picker.
    ShareService::shared().showShareView(SharePlatform::WeChatTimeline, content, true, shareTaskEnded);
}

void ShareDetailController::webViewDidStartLoad(WebView&)
{
    Log::write("webViewDidStartLoad");
    // The spinner is made once, at the view's centre, and reused for each later load.
    if (!m_activity) {
        m_activity = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
        m_activity->setCenter(view()->bounds().center());
    }
    // Added only when it is not already on the view, so repeated loads do not add it again.
    if (m_activity->superview() != view().get())
        view()->addSubview(m_activity);
    m_activity->startAnimating();
}

void ShareDetailController::webViewDidFinishLoad(WebView&)
{
    Log::write("webViewDidFinishLoad");
    // A finish can come without a start ever having made the spinner.
    if (m_activity)
        m_activity->stopAnimating();
}

// A page that cannot come must not look as if it were still on its way.
void ShareDetailController::webViewDidFailLoadWithError(WebView&, const WebViewError& error)
{
    Log::write("webViewDidFailLoadWithError " + std::to_string(error.code));
    if (m_activity)
        m_activity->stopAnimating();
}
