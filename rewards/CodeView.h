#pragma once

#include "platform/ui/View.h"

// The QR card of the invitation share: a line asking a friend to scan, over the fixed
// QR picture of the download page. Nothing is generated on the device.
class CodeView : public platform::View {
public:
    explicit CodeView(const platform::Rect& frame);
};
