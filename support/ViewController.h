#pragma once

#include "platform/ui/ViewController.h"

// The blank starting screen of the project; nothing shows it.
class ViewController : public platform::ViewController {
public:
    void viewDidLoad() override;
};
