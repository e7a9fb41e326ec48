// The lucky draw of the profit tab: the cover, the wheel and the win picture on the
// key window, above the tab shell.

#include "rewards/ProfitViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "rewards/CongraImageView.h"
#include "rewards/DetailAdvermentView.h"
#include "rewards/DialView.h"
#include "server/FirstHttpRequest.h"
#include "support/Flashpane.h"

#include <chrono>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The server's answer to a draw when the account has none left.
constexpr std::int64_t noDrawResult = 71001;
// The pointer rests on the prize this long before the win picture replaces the wheel.
constexpr auto restBeforeWin = 1500ms;

}

void ProfitViewController::showCover(Window& window)
{
    m_coverView = std::make_shared<View>(Rect { 0, 0, Screen::mainBounds().width(), Screen::mainBounds().height() });
    m_coverView->setBackgroundColor(Color::rgb(40, 40, 40));
    m_coverView->setAlpha(0.9);
    // A plain view takes every touch that reaches it: the tab behind is out of reach.
    window.addSubview(m_coverView);
}

bool ProfitViewController::drawIsOpen() const
{
    // The draw's own cover: the ad pop-up lays a cover of its own in the same field, and
    // a win that arrives under it must not be taken for the draw's.
    auto cover = m_drawCover.lock();
    return cover && cover == m_coverView && cover->window();
}

void ProfitViewController::getReward()
{
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    showCover(*window);
    m_drawCover = m_coverView;
    // Touches pass the spinner, so the close button below works while the count is asked.
    Flashpane::showInteraction("加载中", true);
    FirstHttpRequest::getRewardCountWithCompleteBlock([weak = weakThis<ProfitViewController>(), cover = std::weak_ptr<View>(m_coverView)](OptionalValue count) {
        // The spinner is on the window: it goes whether or not the tab is still there.
        Flashpane::dismiss();
        auto self = weak.lock();
        if (!self)
            return;
        // A draw closed (and perhaps opened again) meanwhile has nothing to show this on.
        if (cover.lock() != self->m_coverView || !self->drawIsOpen())
            return;
        self->showRewardCount(count);
    });

    m_btn = std::make_shared<Button>(ButtonType::Custom, Rect { W * 4 / 5, H / 6, 30, 30 });
    m_btn->setBackgroundImage(Image::named("whiteCancelBtn"));
    m_btn->addTarget([weak = weakThis<ProfitViewController>()](Control&) {
        if (auto self = weak.lock())
            self->cl();
    }, ControlEvent::TouchUpInside);
    window->addSubview(m_btn);
}

void ProfitViewController::showRewardCount(const OptionalValue& count)
{
    Window* window = m_coverView->window();
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();
    bool small = isSmallScreen();

    // A count that is missing, zero or below zero leaves no draw to make.
    if (Values::integerValue(count) <= 0) {
        m_failImgeView = std::make_shared<ImageView>(small ? Rect { (W - 271) / 2, H / 2 - 120, 271, 170 } : Rect { (W - 311) / 2, H / 2 - 100, 311, 200 });
        m_failImgeView->setImage(Image::named("rewardResult"));
        window->addSubview(m_failImgeView);
        return;
    }

    m_dView = std::make_shared<DialView>(small ? Rect { (W - 200) / 2, H / 2 - 130, 200, 200 } : Rect { (W - 239) / 2, H / 2 - 160, 239, 239 });
    std::weak_ptr<DialView> weakWheel = m_dView;
    m_dView->setFinished([weak = weakThis<ProfitViewController>(), weakWheel, cover = m_drawCover](const std::string& prize) {
        RunLoop::main().postDelayed(restBeforeWin, [weak, weakWheel, cover, prize] {
            auto self = weak.lock();
            if (!self)
                return;
            // The wheel of a draw that was closed since (the ad pop-up or a new draw may
            // be up now): its win is on the server, but there is no picture to show; the
            // strip still learns of it.
            if (weakWheel.lock() != self->m_dView || cover.lock() != self->m_drawCover.lock()) {
                self->refreshStrip();
                return;
            }
            self->finish(prize);
        });
    });
    m_dView->setDidBeign([weakWheel](bool began) {
        if (!began)
            return;
        // Taps are not held back while a draw or a spin runs: each asks again, and each
        // prize the server draws spins the pointer anew.
        FirstHttpRequest::getRewardResultWithCompleteBlock([weakWheel](std::optional<std::int64_t> result) {
            auto wheel = weakWheel.lock();
            if (!wheel)
                return;
            if (!result) {
                // No answer is no prize: the wheel stays ready for another tap.
                if (wheel->window())
                    Flashpane::showError("当前网络不给力呦!");
                return;
            }
            if (*result == noDrawResult)
                return;
            wheel->beginAnimationWithResultString(std::to_string(*result));
        });
    });
    window->addSubview(m_dView);
}

void ProfitViewController::finish(const std::string& prize)
{
    if (m_dView)
        m_dView->removeFromSuperview();
    if (drawIsOpen()) {
        double W = Screen::mainBounds().width();
        double H = Screen::mainBounds().height();
        // A spin started during the rest of another one wins after it: one picture at a
        // time, so that closing the draw leaves none behind.
        if (m_resultImageView)
            m_resultImageView->removeFromSuperview();
        m_resultImageView = std::make_shared<CongraImageView>(isSmallScreen() ? Rect { (W - 200) / 2, H / 2 - 130, 200, 200 } : Rect { (W - 261) / 2, H / 2 - 150, 261, 261 }, prize);
        m_coverView->window()->addSubview(m_resultImageView);
    }
    refreshStrip();
}

// The archived summary is left as it is here: the next appearance of the tab keeps it in step.
void ProfitViewController::refreshStrip()
{
    FirstHttpRequest::getMoneyWithCompleteBlock([weak = weakThis<ProfitViewController>()](OptionalValue lijin, OptionalValue, OptionalValue todayGain, OptionalValue) {
        if (auto self = weak.lock())
            self->showStrip(lijin, todayGain);
    });
}

void ProfitViewController::cl()
{
    const std::shared_ptr<View> views[] = { m_coverView, m_btn, m_dView, m_resultImageView, m_failImgeView, m_advermentView };
    for (const auto& view : views)
        if (view)
            view->removeFromSuperview();
}
