#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

// The card of the update prompt: a title, the update text and the buttons of its style
// (1: forced, "确定" only; 0: optional, "取消" and "确定"). It reports the tapped
// button's tag (1 取消, 2 确定) and leaves the rest to its owner.
class CheckVersionView : public platform::View {
public:
    using SelectedBtn = std::function<void(int tag)>;

    // Builds the card at the given frame, sized to the text, and starts its pop-in.
    static std::shared_ptr<CheckVersionView> initWithFrame(const platform::Rect& frame, const std::string& newVersionString, int updateStyle);

    const SelectedBtn& selectedBtn() const { return m_selectedBtn; }
    // The card keeps the callback for its own life: capture the card and its overlay
    // weakly.
    void setSelectedBtn(SelectedBtn callback) { m_selectedBtn = std::move(callback); }

    void click(platform::Control& button);

private:
    void build(const std::string& text, int style);

    SelectedBtn m_selectedBtn;
};
