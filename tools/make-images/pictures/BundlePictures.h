#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// Every picture the screens name by bundle name.
class BundlePictures {
public:
    static const std::vector<BundlePicture>& all();
    // nullptr when there is no picture of that name.
    static const BundlePicture* find(const std::string& name);
};

}
