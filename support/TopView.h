#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>
#include <vector>

// A white bar with two titles side by side that act as tabs; the chosen one is blue.
class TopView : public platform::View {
public:
    TopView(const platform::Rect& frame, const std::vector<std::string>& topTitleArray);

    // Gives the tapped title the selected colour, the other grey, and reports its tag.
    void buttonClick(platform::Button& button);
    // A hairline along the bottom edge.
    void draw(platform::Painter& painter) override;

    const std::function<void(int tag)>& selectedBtnIndex() const { return m_selectedBtnIndex; }
    void setSelectedBtnIndex(std::function<void(int tag)> callback) { m_selectedBtnIndex = std::move(callback); }

    static platform::Color selectedColor() { return platform::Color::rgb(21, 148, 229); }
    static platform::Color normalColor() { return platform::Color::rgb(100, 100, 100); }

private:
    std::function<void(int tag)> m_selectedBtnIndex;
};
