#pragma once

#include "platform/ui/ViewController.h"

#include <string>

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

protected:
    // The plain notice a form shows for what the user must put right: "温馨提示" with
    // the message and a single "确定".
    static void showAlert(const std::string& message);
};
