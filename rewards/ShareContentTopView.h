#pragma once

#include "platform/ui/Painter.h"
#include "platform/ui/View.h"

// The strip over a share task's preview: the task's full reward on the left and what
// the user has earned from it so far on the right, each amount's first four characters
// in red, with a rule along the bottom edge.
class ShareContentTopView : public platform::View {
public:
    ShareContentTopView(const platform::Rect& frame, float totalPrice, float gettedPrice);

    void draw(platform::Painter&) override;
};
