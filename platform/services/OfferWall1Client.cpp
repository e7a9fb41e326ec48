#include "platform/services/OfferWall1Client.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/OfferWallViewController.h"

#include <utility>

namespace platform {

OfferWall1Client& OfferWall1Client::shared()
{
    static OfferWall1Client instance;
    return instance;
}

void OfferWall1Client::resetForTesting()
{
    shared() = OfferWall1Client();
}

void OfferWall1Client::launch(const std::string& appId, const std::string& appSecret)
{
    m_log.record("launch", { { "appId", appId }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_appId = appId;
}

void OfferWall1Client::setUserId(const std::optional<std::string>& userId)
{
    m_log.record("setUserId", { { "userId", userId ? Value(*userId) : Value(nullptr) } });
    m_userId = userId;
}

void OfferWall1Client::enable()
{
    m_log.record("enable");
    m_enabled = true;
}

void OfferWall1Client::showOffers(bool modal, std::function<void()> didShow, std::function<void()> didDismiss)
{
    m_log.record("showOffers", { { "modal", modal } });
    m_showing = true;
    m_didDismiss = std::move(didDismiss);
    m_screen = OfferWallViewController::show(wallName, nullptr, [] { shared().closeWall(); });
    RunLoop::main().post([didShow = std::move(didShow)] {
        if (didShow)
            didShow();
    });
}

void OfferWall1Client::closeWall()
{
    if (!m_showing)
        return;
    m_log.record("closeWall");
    m_showing = false;
    OfferWallViewController::close(std::exchange(m_screen, {}), std::exchange(m_didDismiss, nullptr));
}

}
