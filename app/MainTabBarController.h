#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TabBarController.h"

#include <string>

// The four-tab shell: profit, offer walls, share to earn and friends, each tab rooted in
// its own navigation controller. A new shell is made for every login.
class MainTabBarController : public platform::TabBarController {
public:
    void viewDidLoad() override;

    // The bundle image drawn in its own colours: the tab bar does not tint it.
    static platform::ImagePtr imageWithImageName(const std::string& name);
};
