#pragma once

#include "platform/ui/View.h"

// The captions above the points record's three columns.
class MonenTopView : public platform::View {
public:
    explicit MonenTopView(const platform::Rect& frame);

    void draw(platform::Painter&) override;
};
