#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/services/LocationServices.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall2Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/services/OfferWall7Client.h"
#include "platform/services/PushService.h"
#include "platform/services/ShareService.h"
#include "platform/services/SmsVerification.h"
#include "platform/services/UsageAnalytics.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

// A temporary home with the manual clock, and every outside-service stand-in fresh.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() { resetAll(); }
    ~ServicesTest() override { resetAll(); }

    static void resetAll()
    {
        platform::SmsVerification::resetForTesting();
        platform::PushService::resetForTesting();
        platform::ShareService::resetForTesting();
        platform::UsageAnalytics::resetForTesting();
        platform::OfferWall1Client::resetForTesting();
        platform::OfferWall2Client::resetForTesting();
        platform::OfferWall5Client::resetForTesting();
        platform::OfferWall7Client::resetForTesting();
        platform::LocationServices::resetForTesting();
    }
    static void runLoop() { platform::RunLoop::main().runUntilIdle(); }

    testing_support::TempHome m_home;
};
