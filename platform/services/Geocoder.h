#pragma once

#include "platform/services/Location.h"
#include "platform/services/Placemark.h"
#include "platform/services/ServiceError.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the device's geocoder. Answers come from LocationServices later on the
// main loop: the places found, or an error.
class Geocoder {
public:
    using Completion = std::function<void(const std::vector<Placemark>& placemarks, const std::optional<ServiceError>& error)>;

    // The geocoder's code for a lookup that found nothing.
    static constexpr int errorFoundNoResult = 8;

    void reverseGeocodeLocation(const Location& location, Completion completion);
    void geocodeAddressString(const std::string& address, Completion completion);
};

}
