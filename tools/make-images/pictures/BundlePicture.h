#pragma once

#include "tools/make-images/pictures/PictureCanvas.h"

#include <functional>
#include <string>

namespace pictures {

// One picture of the app's bundle: its name, the size in points the screens lay it out
// at, and how it is drawn.
struct BundlePicture {
    std::string name;
    double width { 0 };
    double height { 0 };
    std::function<void(PictureCanvas&)> draw;
};

}
