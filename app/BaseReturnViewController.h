#pragma once

#include "platform/ui/ViewController.h"

// Base of every screen pushed onto a navigation stack: a light grey background, a white
// title, and a back button that pops the screen. A touch that no control takes hides
// the keyboard.
class BaseReturnViewController : public platform::ViewController {
public:
    void viewDidLoad() override;

    // Pops this screen, animated.
    void back();
    // Returns the whole stack to its first screen after the delay, also when this screen
    // has gone by then; a stack that has gone itself is left alone.
    void popToRootAfter(double seconds);
    void touchesBegan(const platform::Touches&, const platform::Event&) override;
};
