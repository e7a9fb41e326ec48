/*
 * Great-circle distance between two positions by the haversine formula, on a sphere of the earth's
 * mean radius.
 */
#include "platform/services/Location.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

double Location::distanceFrom(const Location& other) const
{
    constexpr double earthRadius = 6'371'000.0;
    auto radians = [](double degrees) { return degrees * std::numbers::pi / 180.0; };
    double dLat = radians(other.latitude - latitude);
    double dLon = radians(other.longitude - longitude);
    double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(radians(latitude)) * std::cos(radians(other.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push a a little past 1 for nearly opposite points; the clamp keeps sqrt and
    // asin in range.
    return 2 * earthRadius * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

}
