#pragma once

#include "platform/services/Location.h"

#include <optional>

namespace platform {

class LocationManager;

// Receives the positions a location manager finds.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // The new position and the one delivered before it (none for the first).
    virtual void locationManager(LocationManager& manager, const Location& newLocation, const std::optional<Location>& oldLocation) = 0;
};

}
