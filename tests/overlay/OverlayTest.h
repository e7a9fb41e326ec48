#pragma once

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/Flashpane.h"
#include "support/Toast.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// A fresh app on the manual clock with a 320x568 key window, and no overlay or toast
// left from an earlier case.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::resetShared();
        Flashpane::resetShared();
        Toast::resetShared();
        auto& device = platform::AppEnvironment::shared().mutableDevice();
        device.screenWidth = 320;
        device.screenHeight = 568;
        window = std::make_shared<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        Flashpane::resetShared();
        Toast::resetShared();
        window.reset();
        platform::RunLoop::main().runUntilIdle();
        platform::Application::resetShared();
    }

    static void advance(std::chrono::microseconds by) { platform::RunLoop::main().advance(by); }
    static void runUntilIdle() { platform::RunLoop::main().runUntilIdle(); }

    // The box is in the window and the overlay counts as shown.
    bool overlayOnScreen() const
    {
        auto pane = Flashpane::shared();
        return pane->isShown() && pane->hud() && pane->hud()->window() == window.get();
    }
    // A button in the top-left corner, well away from the centred box, counting taps.
    std::shared_ptr<platform::Button> cornerButton(int* taps)
    {
        auto button = std::make_shared<platform::Button>(platform::ButtonType::Custom, platform::Rect { 10, 30, 100, 40 });
        button->setTitle(std::string("确定"));
        button->addTarget([taps](platform::Control&) { ++*taps; }, platform::ControlEvent::TouchUpInside);
        window->addSubview(button);
        return button;
    }

    testing_support::TempHome home;
    std::shared_ptr<platform::Window> window;
};
