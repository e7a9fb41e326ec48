#pragma once

#include "platform/services/OfferWall7Delegate.h"
#include "platform/services/ServiceCallLog.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Stand-in for the offer-wall client of wall 7. The offer-wall screen makes one from the
// network's application id, sets it up and keeps it; the record and the wall on screen
// are class-level. The wall is presented from the key window's top screen and stays up
// until the person taps its close button (or a test closes it). A failure goes to the
// delegate later on the main loop, and no wall shows.
class OfferWall7Client {
public:
    explicit OfferWall7Client(std::string appId);

    void setUserId(const std::optional<std::string>& userId);
    // Held weakly: the delegate owns this client.
    void setDelegate(std::weak_ptr<OfferWall7Delegate> delegate) { m_delegate = std::move(delegate); }
    void setStatusBarHidden(bool hidden);
    void setUpdateTime(double seconds);
    // The two flags are display options of the network's own; the app passes both off.
    void showWall(bool firstOption, bool secondOption);

    const std::string& appId() const { return m_appId; }
    const std::optional<std::string>& userId() const { return m_userId; }

    // --- Class-level: scripting, the wall on screen and the record ---
    // The next showWall fails with this error instead of showing the wall.
    static void failNextShow(ServiceError error);
    static bool isShowing();
    static void closeWall();
    static constexpr const char* wallName = "果盟积分墙";
    static const ServiceCallLog& log();
    static void resetForTesting();

private:
    std::string m_appId;
    std::optional<std::string> m_userId;
    std::weak_ptr<OfferWall7Delegate> m_delegate;
};

}
