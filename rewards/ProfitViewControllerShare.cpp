// The invitation share of the profit tab: the platform picker with the invitation
// card, and the QR card on the application's window. Other tabs start it through the
// first tab's root, so it must not depend on this tab being on show.

#include "rewards/ProfitViewController.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/services/ShareService.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "rewards/CodeView.h"
#include "server/FirstHttpRequest.h"
#include "support/AppShell.h"
#include "support/Flashpane.h"
#include "support/Toast.h"

using namespace platform;

namespace {

const char* const shareText = "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。";
const char* const shareTitle = "【现金红包】一大波现金红包来袭";

std::shared_ptr<Window> appWindow()
{
    auto shell = AppShell::shared();
    return shell ? shell->window() : nullptr;
}

// The link's two parts as the server sent them; nothing when either is missing, since
// a link made without them leads nowhere.
std::optional<std::string> invitationLink(const ShareConfig& config)
{
    auto server = Values::stringValue(config.webServerUrl());
    auto page = Values::stringValue(config.shareUrl());
    if (!server || !page || server->empty() || page->empty())
        return std::nullopt;
    return *server + "/" + *page;
}

void shareEnded(const ShareResult& result)
{
    if (result.state == ShareState::Success) {
        Toast::shareInstance()->showToast("分享成功");
        FirstHttpRequest::requestToRecordShare();
        return;
    }
    if (result.state != ShareState::Fail || !result.error)
        return;
    if (result.error->code == shareErrorQQNotInstalled)
        Toast::shareInstance()->showToast("请安装QQ");
    else if (result.error->code == shareErrorWeChatNotInstalled)
        Toast::shareInstance()->showToast("请安装微信");
}

}

std::string ProfitViewController::shareIconURL()
{
    return "http://" + AppEnvironment::shared().serviceKey("product.webHost") + "/img/shareicon.png";
}

void ProfitViewController::share()
{
    Flashpane::show("加载中...");
    FirstHttpRequest::getShareContentWithCompleteBlock([weak = weakThis<ProfitViewController>()](std::shared_ptr<ShareConfig> config) {
        // The spinner is on the window: it is replaced whether or not the tab is still there.
        std::optional<std::string> link = config ? invitationLink(*config) : std::nullopt;
        if (!link) {
            Flashpane::showErrorInteraction("当前网络不给力", true);
            return;
        }
        Flashpane::dismiss();
        if (auto self = weak.lock())
            self->showSharePicker(*link);
    });
}

void ProfitViewController::showSharePicker(const std::string& link)
{
    auto code = ShareService::shareActionSheetItem("二维码", "icon_share_qrcode", [weak = weakThis<ProfitViewController>()] {
        if (auto self = weak.lock())
            self->addCode();
    });
    ShareList entries = ShareService::customShareList({
        SharePlatform::QQ,
        SharePlatform::QZone,
        SharePlatform::WeChatSession,
        SharePlatform::WeChatTimeline,
        code,
    });
    ShareContent content = ShareService::content(shareText, shareText, ShareService::imageWithUrl(shareIconURL()), shareTitle, link, shareText, ShareMediaType::WebPage);
    ShareService::shared().showShareActionSheet(entries, content, true, shareEnded);
}

void ProfitViewController::addCode()
{
    auto window = appWindow();
    if (!window)
        return;
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    auto background = std::make_shared<View>(Rect { 0, 0, W, H });
    background->setTag(codeBackgroundTag);
    background->setBackgroundColor(Color::white());
    background->setAlpha(0);
    background->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak = weakThis<ProfitViewController>()](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->click();
    }));
    window->addSubview(background);

    View::animateWithDuration(0.3, [&background] {
        background->setBackgroundColor(Color::rgb(60, 60, 60));
        background->setAlpha(0.5);
    }, [weakBackground = std::weak_ptr<View>(background), weakWindow = std::weak_ptr<Window>(window), W, H](bool) {
        auto shownBackground = weakBackground.lock();
        auto shownWindow = weakWindow.lock();
        // Closed while it faded in: a card without its background could never be closed.
        if (!shownBackground || !shownWindow || shownBackground->window() != shownWindow.get())
            return;
        auto card = std::make_shared<CodeView>(H < 500 ? Rect { 60, H / 3, W - 120, W - 120 } : Rect { 40, H / 4, W - 80, W - 80 });
        card->setTag(codeViewTag);
        shownWindow->addSubview(card);
    });
}

void ProfitViewController::click()
{
    auto window = appWindow();
    if (!window)
        return;
    for (int tag : { codeBackgroundTag, codeViewTag }) {
        // Only the window's own children: a screen's view may carry the same tag.
        for (const auto& view : window->subviews()) {
            if (view->tag() == tag) {
                view->removeFromSuperview();
                break;
            }
        }
    }
}
