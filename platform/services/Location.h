#pragma once

namespace platform {

// A position on the earth in degrees.
struct Location {
    double latitude { 0 };
    double longitude { 0 };

    // Great-circle distance in metres.
    double distanceFrom(const Location& other) const;
    bool operator==(const Location&) const = default;
};

}
