#pragma once

#include "platform/services/Location.h"
#include "platform/services/LocationManager.h"
#include "platform/services/Placemark.h"
#include "platform/services/ServiceCallLog.h"
#include "platform/services/ServiceError.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The simulated device behind the location manager and the geocoder: whether location
// services are on, what the app is authorised to do, where the device is, and which
// places the geocoder knows. Tests and the desktop host set it; the app only reads it
// through LocationManager and Geocoder, whose calls are recorded here.
class LocationServices {
public:
    // A reverse lookup answers the known place nearest the position within this distance.
    static constexpr double placeRadius = 20'000;

    static LocationServices& shared();
    static void resetForTesting();

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setAuthorizationStatus(LocationAuthorizationStatus status);
    LocationAuthorizationStatus authorizationStatus() const { return m_status; }
    // What the user answers when the app asks to be authorised (default: always).
    void setAuthorizationAnswer(LocationAuthorizationStatus answer) { m_answer = answer; }

    // The device is now here; managers that are updating hear of it.
    void moveTo(const Location& location);
    // The device is now at this place, which the geocoder knows from now on.
    void moveTo(const Placemark& place);
    const std::optional<Location>& position() const { return m_position; }

    void addPlacemark(const Placemark& place) { m_places.push_back(place); }
    void setPlacemarksForAddress(const std::string& address, std::vector<Placemark> places) { m_addresses[address] = std::move(places); }
    // The next geocoding request, of either kind, fails with this error.
    void setNextGeocodeError(ServiceError error) { m_nextGeocodeError = std::move(error); }

    const ServiceCallLog& log() const { return m_log; }

private:
    friend class LocationManager;
    friend class Geocoder;
    LocationServices() = default;

    bool canDeliver() const;
    void startUpdating(const std::shared_ptr<LocationManager>& manager);
    void offerPositionToUpdatingManagers();
    static void offer(std::weak_ptr<LocationManager> manager, Location location);
    void answerAuthorizationRequest();
    std::optional<ServiceError> takeGeocodeError();
    std::vector<Placemark> placesNear(const Location& location) const;
    std::vector<Placemark> placesFor(const std::string& address) const;

    ServiceCallLog m_log { "location" };
    bool m_enabled { true };
    LocationAuthorizationStatus m_status { LocationAuthorizationStatus::NotDetermined };
    LocationAuthorizationStatus m_answer { LocationAuthorizationStatus::AuthorizedAlways };
    std::optional<Location> m_position;
    std::vector<std::weak_ptr<LocationManager>> m_managers;
    std::vector<Placemark> m_places;
    std::map<std::string, std::vector<Placemark>> m_addresses;
    std::optional<ServiceError> m_nextGeocodeError;
};

}
