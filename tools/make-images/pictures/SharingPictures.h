#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The invitation's share targets and the QR card.
class SharingPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
