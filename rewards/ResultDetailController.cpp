/*
 * Shows one payout record and, for some states, a share card over it. On load a picture for the
 * record's state, three grey rules and the two Alipay lines are laid out; when the state has a
 * card type a timer calls show. show puts a dimming layer and the card on the page, dismiss
 * removes both, and leaving the page dismisses too. The card's share button builds a link from the
 * payout's amount and the user's invitation code and opens the WeChat Moments editor.
 */
#include "rewards/ResultDetailController.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "rewards/ProfitViewController.h"
#include "rewards/WithdrawalState.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "support/Toast.h"

using namespace platform;

namespace {

const char* const payoutShareTitle = "【现金红包】一大波现金红包来袭";
const char* const payoutShareDescription = "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。";

void payoutShareEnded(const ShareResult& result)
{
    // A cancelled or other result is silent; a failure always gets the toast, and the error is
    // logged only when present.
    if (result.state == ShareState::Success) {
        Toast::shareInstance()->showToast("分享成功");
    } else if (result.state == ShareState::Fail) {
        if (result.error)
            Log::write("payout share failed: " + std::to_string(result.error->code) + " " + result.error->description);
        Toast::shareInstance()->showToast("分享失败,请稍后再试");
    }
}

}

// With no model the record reads as state 0.
int ResultDetailController::state() const { return m_model ? m_model->state() : 0; }

void ResultDetailController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    double W = Screen::mainBounds().width();

    auto picture = std::make_shared<ImageView>(Rect { 0, 64, W, 250 });
    std::string pictureName = WithdrawalState::pictureName(state());
    // A state with no picture leaves the image view empty but in place, so the rest of the layout
    // still starts below it.
    if (!pictureName.empty())
        picture->setImage(Image::named(pictureName));
    view()->addSubview(picture);
    // 64 + 250, so 314.
    double bottom = picture->frame().maxY();

    // With bottom at 314 the rules fall at 344, 379 and 414.
    for (double below : { 30, 65, 100 }) {
        auto line = std::make_shared<View>(Rect { 0, bottom + below, W, 1 });
        line->setBackgroundColor(Color::rgb(150, 150, 150));
        view()->addSubview(line);
    }

    const struct {
        const char* format;
        OptionalValue value;
        // The centres 50 and 85 lie midway between rules 30 and 65 and between 65 and 100, so each
        // 25-tall line sits in its own band.
        double centreBelow;
    } lines[] = {
        { "支付宝名称:", m_model ? m_model->aliName() : std::nullopt, 50 },
        { "支付宝账号:", m_model ? m_model->aliAccount() : std::nullopt, 85 },
    };
    for (const auto& line : lines) {
        auto label = std::make_shared<Label>(Rect { 0, 0, W, 25 });
        label->setCenter({ W / 2, bottom + line.centreBelow });
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::rgb(90, 90, 90));
        label->setTextAlignment(TextAlignment::Center);
        label->setText(line.format + Values::shownText(line.value));
        view()->addSubview(label);
    }

    if (WithdrawalState::shareCardType(state())) {
        // A page that was left before its time has no use for the card; one that has
        // gone takes the timer with it.
        m_popupTimer.start(seconds(popupDelay), [this] {
            if (isVisible())
                show();
        });
    }
}

void ResultDetailController::viewWillDisappear(bool animated)
{
    BaseReturnViewController::viewWillDisappear(animated);
    // Leaving takes the card down, so it is not left on the page when the user comes back.
    dismiss();
}

void ResultDetailController::show()
{
    auto type = WithdrawalState::shareCardType(state());
    if (!type)
        return;
    // Clears any card already up, so a second call replaces it instead of stacking another.
    dismiss();
    Rect screen = Screen::mainBounds();
    double W = screen.width();
    double H = screen.height();

    // Starts at 64, leaving the bar at the top undimmed.
    m_blackView = std::make_shared<View>(Rect { 0, 64, W, H - 64 });
    m_blackView->setBackgroundColor(Color::rgb(90, 90, 90, 0.5));
    view()->addSubview(m_blackView);

    Rect frame { 20, 90, W - 40, 350 };
    // A paid card on a screen shorter than 500 is narrower, otherwise taller: 320×480 gives {30,
    // 90, 260, 350}, 375×667 gives {20, 90, 335, 390}; other types keep {20, 90, W − 40, 350}.
    if (*type == WithdrawalState::paid)
        frame = H < 500 ? Rect { 30, 90, W - 60, 350 } : Rect { 20, 90, W - 40, 390 };
    m_sView = std::make_shared<ShareView>(frame, *type);
    // A weak capture, so the card held by the controller does not keep it alive; any button but
    // share closes the card.
    m_sView->setClickedBtn([weak = weakThis<ResultDetailController>()](int tag) {
        auto self = weak.lock();
        if (!self)
            return;
        if (tag == ShareView::shareTag)
            self->share();
        else
            self->dismiss();
    });
    view()->addSubview(m_sView);
}

void ResultDetailController::dismiss()
{
    if (m_blackView)
        m_blackView->removeFromSuperview();
    if (m_sView)
        m_sView->removeFromSuperview();
    // Dropped after removal, so the accessors report no pop-up and a second dismiss does nothing.
    m_blackView = nullptr;
    m_sView = nullptr;
}

std::string ResultDetailController::shareLink(float itemPrice, const std::string& inviteCode)
{
    // The amount is rounded to a whole number (9.6 gives "10") and the code is percent-encoded so
    // it cannot break the query.
    return "http://" + AppEnvironment::shared().serviceKey("product.webHost") + "/tixian_share_stat.html?lijin=" + Values::format("%.0f", itemPrice)
        + "&inviteCode=" + Text::percentEncode(inviteCode);
}

void ResultDetailController::share()
{
    // Without an archived summary there is no code to credit; the page still opens.
    auto info = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
    // A record without a model shares an amount of 0.
    std::string inviteCode = info ? Values::shownText(info->inviteKey()) : std::string();
    std::string link = shareLink(m_model ? m_model->itemPrice() : 0, inviteCode);
    ShareContent content = ShareService::content("", "", ShareService::imageWithUrl(ProfitViewController::shareIconURL()), payoutShareTitle, link, payoutShareDescription, ShareMediaType::WebPage);
    ShareService::shared().showShareView(SharePlatform::WeChatTimeline, content, true, payoutShareEnded);
}
