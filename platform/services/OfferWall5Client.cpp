/*
 * The shared wall 5 client logs each call and keeps the key and user id from start. It presents
 * through its own OfferWallPresentation, whose close button routes back to closeWall on the shared
 * instance.
 */
#include "platform/services/OfferWall5Client.h"

#include <utility>

namespace platform {

OfferWall5Client& OfferWall5Client::shared()
{
    static OfferWall5Client instance;
    return instance;
}

void OfferWall5Client::resetForTesting()
{
    // Assigning a default-built client empties the log, the key, the user id and the presentation
    // handles.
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
    if (auto from = presenter.lock())
        m_onScreen.show(wallName, std::move(from), [] { shared().closeWall(); });
}

void OfferWall5Client::closeWall()
{
    if (!m_onScreen.isShowing())
        return;
    m_log.record("closeWall");
    m_onScreen.close(nullptr);
}

}
