#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/SheetView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The sharing client's platform picker as the person sees it: "分享到", the entries in
// the app's order (a picture and a name each, four to a row) and "取消" below them. A tap
// on an entry reports its index; 取消 and a tap on the dimmed window report a cancel.
class ShareActionSheetView : public SheetView {
public:
    struct Entry {
        std::string title;
        std::string iconName; // a bundle picture
    };
    ShareActionSheetView(const std::vector<Entry>& entries, std::function<void(std::size_t index)> picked, std::function<void()> cancelled);

    const std::vector<std::shared_ptr<Button>>& entryButtons() const { return m_entryButtons; }
    const std::shared_ptr<Button>& cancelButton() const { return m_cancelButton; }

    static constexpr int columns = 4;
    static constexpr double headerHeight = 40;
    static constexpr double rowHeight = 88;
    static constexpr double iconSize = 30;

private:
    std::vector<std::shared_ptr<Button>> m_entryButtons;
    std::shared_ptr<Button> m_cancelButton;
};

}
