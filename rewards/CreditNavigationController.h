#pragma once

#include "platform/ui/NavigationController.h"

// The stack of a presented points mall: white titles on every navigation bar, a bar
// colour of the caller's choosing, portrait only.
class CreditNavigationController : public platform::NavigationController {
public:
    using NavigationController::NavigationController;

    void viewDidLoad() override;
    // The bar's colour, its items white.
    void setNavColorStyle(const platform::Color&);
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return platform::InterfaceOrientationMaskPortrait; }
};
