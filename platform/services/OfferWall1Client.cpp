/*
 * A shared client for an offer wall that logs each call and keeps the app id, user id and enabled
 * flag; showing and closing the wall go through m_onScreen.
 */
#include "platform/services/OfferWall1Client.h"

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
    // The secret goes into the log only in redacted form.
    m_log.record("launch", { { "appId", appId }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_appId = appId;
}

void OfferWall1Client::setUserId(const std::optional<std::string>& userId)
{
    // An absent user id is logged as null.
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
    // The wall's close action reaches the client through shared() instead of capturing this.
    m_log.record("showOffers", { { "modal", modal } });
    // The wall's screen keeps didDismiss: a later wall has its own.
    m_onScreen.show(wallName, nullptr, [] { shared().closeWall(); }, std::move(didShow), std::move(didDismiss));
}

void OfferWall1Client::closeWall()
{
    // When nothing is showing the call does nothing and logs nothing, so closing twice logs one
    // closeWall.
    if (!m_onScreen.isShowing())
        return;
    m_log.record("closeWall");
    m_onScreen.close(nullptr);
}

}
