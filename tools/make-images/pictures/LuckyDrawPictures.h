#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The lucky draw: the wheel, its pointer, the win card and the card for no draws left.
class LuckyDrawPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
