#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pictures {

// The pictures the stand-in server's sample data points at ("/standin/img/<file>"),
// each drawn for what its address stands for: an app's icon, banner or detail picture,
// an activity's banner, the ad's logo, a share task's icon or banner, a payout item's
// goods picture. They are drawn at twice the points the screens show them at, since
// loaded pictures count a pixel a point and the window's default scale is 2.
class StandinPictures {
public:
    struct Picture {
        std::string file; // the address's last part, e.g. "app101-banner.png"
        int pixelWidth { 0 };
        int pixelHeight { 0 };
        BundlePicture picture;
    };

    // One picture per distinct address in the sample JSON files of the folder. An
    // address whose key the drawing does not know is drawn as a plain labelled card.
    // Sets `error` (and returns nothing) when a file cannot be read.
    static std::vector<Picture> fromSeedData(const std::filesystem::path& folder, std::string* error);

    // The path part that marks a picture address.
    static constexpr const char* addressPath = "/standin/img/";
};

}
