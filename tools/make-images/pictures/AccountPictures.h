#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The login and registration forms and the personal centre with its profile form.
class AccountPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
