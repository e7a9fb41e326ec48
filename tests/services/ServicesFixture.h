/*
 * ServicesTest resets the global state of every service and wall client both before and after each
 * test, so shared singletons such as PushService::shared() start and end fresh. It also gives each
 * test a temporary home and a way to drain the main loop. ServicesOnScreenTest adds a key window
 * sized 320 by 568 with a plain root screen, where walls and sheets are presented. It also adds
 * clock advancing, so timed presentations can finish.
 */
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
#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// A temporary home with the manual clock, and every outside-service stand-in fresh.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() { resetAll(); }
    // Resetting again on teardown keeps one test's service state out of the next.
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
    // Runs only work that is already due. In these tests, a presentation still sliding needs
    // advance as well.
    static void runLoop() { platform::RunLoop::main().runUntilIdle(); }

    // Lives for the whole test, so the temporary home lasts as long as the fixture.
    testing_support::TempHome m_home;
};

// The same, with an app on screen: a 320 by 568 key window whose root is a plain screen,
// where the stand-ins put what they show.
class ServicesOnScreenTest : public ServicesTest {
protected:
    ServicesOnScreenTest()
    {
        // Clears application state before the window is built, so no window from an earlier test
        // stays around.
        platform::Application::resetShared();
        auto& device = platform::AppEnvironment::shared().mutableDevice();
        device.screenWidth = 320;
        device.screenHeight = 568;
        window = std::make_shared<platform::Window>();
        root = std::make_shared<platform::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~ServicesOnScreenTest() override
    {
        // The root and window are released, then the loop is drained so work queued by their
        // teardown runs before the application is reset.
        root.reset();
        window.reset();
        runLoop();
        platform::Application::resetShared();
    }
    // Moves the manual clock of the main loop forward by the given time.
    static void advance(std::chrono::microseconds by) { platform::RunLoop::main().advance(by); }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> root;
};
