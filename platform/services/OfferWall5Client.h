#pragma once

#include "platform/services/OfferWallPresentation.h"
#include "platform/services/ServiceCallLog.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class ViewController;

// Stand-in for the offer-wall client of wall 5: started once with the network's key and
// the user id, then asked to show its wall, which it presents from the given screen. The
// wall stays up until the person taps its close button (or a test closes it).
class OfferWall5Client {
public:
    static OfferWall5Client& shared();
    static void resetForTesting();

    void start(const std::string& appKey, const std::optional<std::string>& userId);
    // The screen is remembered weakly, as the one the wall covers.
    void showOffers(std::weak_ptr<ViewController> presenter);

    // --- The user's hand on the wall ---
    bool isShowing() const { return m_onScreen.isShowing(); }
    std::shared_ptr<ViewController> presenter() const { return m_onScreen.presenter(); }
    void closeWall();

    static constexpr const char* wallName = "点乐积分墙";

    const std::string& appKey() const { return m_appKey; }
    const std::optional<std::string>& userId() const { return m_userId; }
    const ServiceCallLog& log() const { return m_log; }

private:
    OfferWall5Client() = default;

    ServiceCallLog m_log { "wall5" };
    std::string m_appKey;
    std::optional<std::string> m_userId;
    OfferWallPresentation m_onScreen;
};

}
