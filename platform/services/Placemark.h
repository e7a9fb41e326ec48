#pragma once

#include "platform/services/Location.h"

#include <optional>
#include <string>

namespace platform {

// One place a geocoder found; a name the place does not have stays missing.
struct Placemark {
    Location location;
    std::optional<std::string> country;
    std::optional<std::string> administrativeArea; // province, e.g. 广东省
    std::optional<std::string> locality;           // city, e.g. 深圳市
    std::optional<std::string> subLocality;
    std::optional<std::string> thoroughfare;
    std::optional<std::string> subThoroughfare;
};

}
