#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The friends page: its picture, its buttons and the share panel's line.
class FriendsPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
