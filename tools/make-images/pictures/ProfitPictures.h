#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The profit tab: banner placeholders, the panel's icons and buttons, the ad card.
class ProfitPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
