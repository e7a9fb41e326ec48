#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

#include <memory>

// The navigation controller of every tab and of the login flow. A screen pushed
// directly above the root hides the tab bar; popping back to the root shows it again.
class BaseNavigationController : public platform::NavigationController, public platform::GestureRecognizerDelegate {
public:
    explicit BaseNavigationController(std::shared_ptr<platform::ViewController> root = nullptr);

    void viewDidLoad() override;
    void pushViewController(std::shared_ptr<platform::ViewController>, bool animated) override;
    std::shared_ptr<platform::ViewController> popViewControllerAnimated(bool animated) override;

    // The platform's edge swipe keeps its own behaviour; these only answer for a
    // recogniser that nothing attaches.
    bool gestureRecognizerShouldBegin(platform::GestureRecognizer&) override;
    void handleNavigationTransition(platform::GestureRecognizer&) { }
};
