/*
 * Each test starts from a reset shared application, a 320 by 568 device screen and a fresh key
 * window, and ends by dropping the window, draining the main run loop and resetting the
 * application again. advance and runUntilIdle both drive the main run loop.
 */
#pragma once

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// A fresh application with a key window of the given screen size, on the manual clock.
class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::resetShared();
        auto& device = platform::AppEnvironment::shared().mutableDevice();
        device.screenWidth = 320;
        device.screenHeight = 568;
        window = std::make_shared<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        // The drain runs after the window is released and before the reset, so work queued while
        // the window goes still runs against the live application.
        platform::RunLoop::main().runUntilIdle();
        platform::Application::resetShared();
    }
    static void advance(std::chrono::microseconds by) { platform::RunLoop::main().advance(by); }
    static void runUntilIdle() { platform::RunLoop::main().runUntilIdle(); }

    testing_support::TempHome home;
    std::shared_ptr<platform::Window> window;
};
