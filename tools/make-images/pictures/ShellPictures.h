#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The tab bar's icons, the back arrow, the personal-centre button and the first-run
// guide.
class ShellPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
