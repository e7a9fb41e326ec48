#pragma once

#include "platform/services/ServiceCallLog.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Stand-in for the offer-wall client of wall 1: launched with the network's credentials,
// given the user id, enabled, and asked to show its wall. The wall stays up until the
// user (a test or the desktop host) closes it.
class OfferWall1Client {
public:
    static OfferWall1Client& shared();
    static void resetForTesting();

    void launch(const std::string& appId, const std::string& appSecret);
    void setUserId(const std::optional<std::string>& userId);
    void enable();
    // didShow runs once the wall is up and didDismiss once it is closed, both later.
    void showOffers(bool modal, std::function<void()> didShow, std::function<void()> didDismiss);

    // --- The user's hand on the wall ---
    bool isShowing() const { return m_showing; }
    void closeWall();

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
    bool m_showing { false };
    std::function<void()> m_didDismiss;
};

}
