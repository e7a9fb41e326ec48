// The ad pop-up of the profit tab: the card of the current ad on the cover it shares
// with the lucky draw, and the ad page once the server has taken the click.

#include "rewards/ProfitViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "rewards/AdvertmentController.h"
#include "rewards/DetailAdvermentView.h"
#include "server/FirstHttpRequest.h"

using namespace platform;

void ProfitViewController::showAdvertisementDetail()
{
    if (!m_model || m_model->adListIdentifier() == 0)
        return;
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();
    // Taken now: a refresh of the ad while the pop-up is open does not change it.
    std::string idText = std::to_string(Values::saturatingInt32(m_model->adListIdentifier()));
    std::string link = Values::shownText(m_model->url());

    showCover(*window);
    m_advermentView = std::make_shared<DetailAdvermentView>(Rect { (W - 208) / 2, H / 4, 208, 260 }, m_model);
    std::weak_ptr<DetailAdvermentView> weakCard = m_advermentView;
    m_advermentView->setDidSelectedBtn([weak = weakThis<ProfitViewController>(), weakCard, idText, link](int tag) {
        auto self = weak.lock();
        if (!self)
            return;
        if (tag == DetailAdvermentView::closeTag) {
            self->cl();
            return;
        }
        FirstHttpRequest::requestToClickAdverWithID(idText, [weak, weakCard, link](OptionalValue result) {
            // A refused or failed click leaves the card open without a word.
            if (Values::integerValue(result) != 10000)
                return;
            auto screen = weak.lock();
            auto card = weakCard.lock();
            // Closed meanwhile, or an earlier tap's click has already opened the page.
            if (!screen || !card || card != screen->m_advermentView || !card->window())
                return;
            auto page = std::make_shared<AdvertmentController>();
            page->setUrlString(link);
            if (auto* navigation = screen->navigationController())
                navigation->pushViewController(page, true);
            screen->cl();
        });
    });
    window->addSubview(m_advermentView);
}
