#pragma once

#include "platform/services/ServiceCallLog.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class ViewController;

// Stand-in for the offer-wall client of wall 2. The offer-wall screen makes one from the
// network's publisher id and the user id and keeps it; what every instance was asked is
// recorded in one class-level log, since the wall itself is one screen of the device.
// The wall stays up until the person taps its close button (or a test closes it).
class OfferWall2Client {
public:
    OfferWall2Client(std::string publisherId, std::optional<std::string> userId);

    // Presents the wall of the given type from the given screen (remembered weakly).
    void presentOfferWall(std::weak_ptr<ViewController> presenter, int type);

    const std::string& publisherId() const { return m_publisherId; }
    const std::optional<std::string>& userId() const { return m_userId; }

    // --- Class-level: the wall on screen and the record ---
    static bool isShowing();
    static std::shared_ptr<ViewController> presenter();
    static void closeWall();
    static constexpr const char* wallName = "多盟积分墙";
    static const ServiceCallLog& log();
    static void resetForTesting();

private:
    std::string m_publisherId;
    std::optional<std::string> m_userId;
};

}
