#pragma once

#include "platform/services/Location.h"
#include "platform/services/LocationManagerDelegate.h"

#include <memory>
#include <optional>

namespace platform {

enum class LocationAuthorizationStatus : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

// Stand-in for the device's location manager. Positions come from LocationServices (the
// simulated device) and reach the delegate later on the main loop, only while updating,
// while location services are on and the app is authorised, and only after a move of at
// least the distance filter since the last position delivered.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double accuracyBest = -1;
    static constexpr double distanceFilterNone = -1;

    static std::shared_ptr<LocationManager> create();
    static bool locationServicesEnabled();
    static LocationAuthorizationStatus authorizationStatus();

    // Held weakly, as the device's manager holds its delegate.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    void setDesiredAccuracy(double metres);
    void setDistanceFilter(double metres);
    void requestAlwaysAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();

    bool isUpdating() const { return m_updating; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    double distanceFilter() const { return m_distanceFilter; }

private:
    friend class LocationServices;
    LocationManager() = default;
    // Hands a position to the delegate when it passes the distance filter.
    void deliver(const Location& location);

    std::weak_ptr<LocationManagerDelegate> m_delegate;
    double m_desiredAccuracy { 100 };
    double m_distanceFilter { distanceFilterNone };
    bool m_updating { false };
    std::optional<Location> m_lastDelivered;
};

}
