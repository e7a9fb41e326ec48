#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The offer-wall tiles, the task list's section headers and the task card's close button.
class TaskPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
