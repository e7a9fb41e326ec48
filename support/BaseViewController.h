#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// Base of the four tab roots and of the login screen: the orange navigation bar with
// light content, a white background, and the two-font title.
class BaseViewController : public platform::ViewController {
public:
    void viewDidLoad() override;

    // Makes the title view: the Chinese part in bold, the first Latin letter in the
    // label's font and the rest of the Latin part smaller. The text is not kept.
    void setNavTitleStr(const std::string& title);
};
