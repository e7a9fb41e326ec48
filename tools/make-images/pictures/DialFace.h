#pragma once

#include "tools/make-images/pictures/PictureCanvas.h"

#include <string>
#include <vector>

namespace pictures {

// The lucky wheel's face ("yuanpan"): nine prizes, each on a sector centred on the angle
// at which the wheel stops its pointer for that prize. The steps between the angles are
// not equal, so neither are the sectors: each reaches halfway to its neighbours.
class DialFace {
public:
    struct Sector {
        std::string prize; // yuan, as the win card shows it
        double centre { 0 }; // degrees clockwise from up
        double from { 0 };   // from <= centre < to; `from` may be negative
        double to { 0 };
    };
    // Clockwise from the top.
    static const std::vector<Sector>& sectors();
    // The sector a pointer turned by that angle (clockwise, any number of turns) points at.
    static const Sector& sectorAt(double degrees);

    // Radii as shares of the face's half side.
    static constexpr double prizeRadius = 0.77; // the prize texts' centres
    static constexpr double faceRadius = 0.87;  // the sectors' outer edge

    static void draw(PictureCanvas&);
    // The pointer ("rotate-static"): an arrow pointing straight up from a round button.
    static void drawPointer(PictureCanvas&);
};

}
