#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <vector>

namespace pictures {

// The payout records: the row icon, the state pictures and the share cards.
class PayoutPictures {
public:
    static std::vector<BundlePicture> pictures();
};

}
