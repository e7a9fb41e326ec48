#include "platform/services/OfferWall5Client.h"

#include "platform/services/OfferWallViewController.h"

#include <utility>

namespace platform {

OfferWall5Client& OfferWall5Client::shared()
{
    static OfferWall5Client instance;
    return instance;
}

void OfferWall5Client::resetForTesting()
{
    shared() = OfferWall5Client();
}

void OfferWall5Client::start(const std::string& appKey, const std::optional<std::string>& userId)
{
    m_log.record("start", { { "appKey", appKey }, { "userId", userId ? Value(*userId) : Value(nullptr) } });
    m_appKey = appKey;
    m_userId = userId;
}

void OfferWall5Client::showOffers(std::weak_ptr<ViewController> presenter)
{
    m_log.record("showOffers", { { "presenter", !presenter.expired() } });
    m_showing = true;
    m_presenter = std::move(presenter);
    if (auto from = m_presenter.lock())
        m_screen = OfferWallViewController::show(wallName, from, [] { shared().closeWall(); });
}

void OfferWall5Client::closeWall()
{
    if (!m_showing)
        return;
    m_log.record("closeWall");
    m_showing = false;
    m_presenter.reset();
    OfferWallViewController::close(std::exchange(m_screen, {}), nullptr);
}

}
