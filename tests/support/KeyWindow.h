#pragma once

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <memory>

namespace testing_support {

// A fresh application on a phone of the given screen, whose key window is a white
// screen of that size.
inline std::shared_ptr<platform::Window> freshKeyWindow(double width, double height)
{
    platform::Application::resetShared();
    auto& device = platform::AppEnvironment::shared().mutableDevice();
    device.screenWidth = width;
    device.screenHeight = height;
    auto window = std::make_shared<platform::Window>(platform::Rect { 0, 0, width, height });
    window->setBackgroundColor(platform::Color::white());
    window->makeKeyAndVisible();
    return window;
}

}
