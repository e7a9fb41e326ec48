#pragma once

#include "platform/services/ServiceError.h"

namespace platform {

// What the offer-wall client of wall 7 reports back to the screen that set it up.
class OfferWall7Delegate {
public:
    virtual ~OfferWall7Delegate() = default;
    virtual void offerWallDidFail(const ServiceError& error) = 0;
};

}
