#pragma once

#include "platform/ui/View.h"

// The pop-in of the app's cards and pop-ups: the view grows from half its size to its
// own in 0.3 s, with a slight overshoot at the end.
class PopInAnimation {
public:
    static void start(platform::View& card);
};
