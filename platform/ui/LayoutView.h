#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace platform {

// A plain view that hands its layout pass to its owner (a container controller lays
// out its children's views in its own root view this way). The owner clears the
// handler when it goes away before the view does.
class LayoutView : public View {
public:
    using View::View;
    void setLayoutHandler(std::function<void()> handler) { m_onLayout = std::move(handler); }
    void layoutSubviews() override
    {
        if (m_onLayout)
            m_onLayout();
    }

private:
    std::function<void()> m_onLayout;
};

}
