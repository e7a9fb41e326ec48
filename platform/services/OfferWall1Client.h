#pragma once

#include "platform/services/OfferWallPresentation.h"
#include "platform/services/ServiceCallLog.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Stand-in for the offer-wall client of wall 1: launched with the network's credentials,
// given the user id, enabled, and asked to show its wall, which it presents from the key
// window's top screen. The wall stays up until the person taps its close button (or a
// test closes it).
class OfferWall1Client {
public:
    static OfferWall1Client& shared();
    static void resetForTesting();

    void launch(const std::string& appId, const std::string& appSecret);
    void setUserId(const std::optional<std::string>& userId);
    void enable();
    // didShow runs once the wall is up and didDismiss once it has gone, both later:
    // closed, or taken with the screens beneath it. A wall that the app's screens refuse
    // runs neither.
    void showOffers(bool modal, std::function<void()> didShow, std::function<void()> didDismiss);

    // --- The user's hand on the wall ---
    bool isShowing() const { return m_onScreen.isShowing(); }
    // Takes the wall away; didDismiss runs once it has gone.
    void closeWall();

    static constexpr const char* wallName = "有米积分墙";

    const std::string& appId() const { return m_appId; }
    const std::optional<std::string>& userId() const { return m_userId; }
    bool isEnabled() const { return m_enabled; }
    const ServiceCallLog& log() const { return m_log; }

private:
    OfferWall1Client() = default;

    ServiceCallLog m_log { "wall1" };
    std::string m_appId;
    std::optional<std::string> m_userId;
    bool m_enabled { false };
    OfferWallPresentation m_onScreen;
};

}
