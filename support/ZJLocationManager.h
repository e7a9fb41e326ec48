#pragma once

#include "platform/services/Geocoder.h"
#include "platform/services/LocationManager.h"
#include "platform/services/LocationManagerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The location lookup behind the push tags: it follows the device's position and turns
// each new position into a province and a city (their first two characters), which it
// also keeps in the user defaults as currentProvince and currentCity. Updates are never
// stopped once started.
class ZJLocationManager : public platform::LocationManagerDelegate, public std::enable_shared_from_this<ZJLocationManager> {
public:
    using CoordinateBlock = std::function<void(double latitude, double longitude)>;
    // Province and city, or none and none when a lookup found nothing.
    using AddressBlock = std::function<void(const std::optional<std::string>& province, const std::optional<std::string>& city)>;
    using CoordinateCompletion = std::function<void(const platform::Location&)>;

    static std::shared_ptr<ZJLocationManager> shareLocation();
    // Drops the shared instance (a test's set-up).
    static void resetShared();

    // Replaces the address callback and starts locating.
    void getCurrentDetailAddress(AddressBlock addressBlock);
    void getCurrentLocationCoordinate(CoordinateBlock coordinateBlock);
    // Reverse-geocodes the position given as texts, when both are non-empty.
    void addressWithlonString(const std::string& lonString, const std::string& latString, AddressBlock addressBlock);
    // Forward-geocodes the address; the completion gets (0, 0) when nothing was found.
    void coordinateWithAddress(const std::string& address, CoordinateCompletion completion);

    // Starts updates, or tells the user that location services are off.
    void startLocation();
    void locationManager(platform::LocationManager&, const platform::Location& newLocation, const std::optional<platform::Location>& oldLocation) override;
    void getAddressWithLocation(const platform::Location& location);

    std::shared_ptr<platform::LocationManager> manager();
    std::shared_ptr<platform::Geocoder> geocoder();

    const AddressBlock& addressBlock() const { return m_addressBlock; }
    const CoordinateBlock& coordinateBlock() const { return m_coordinateBlock; }

private:
    void answerAddress(const std::vector<platform::Placemark>& places, const std::optional<platform::ServiceError>& error);

    CoordinateBlock m_coordinateBlock;
    AddressBlock m_addressBlock;
    std::shared_ptr<platform::LocationManager> m_manager;
    std::shared_ptr<platform::Geocoder> m_geocoder;
};
