#pragma once

#include "platform/services/ShareTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SheetView.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// One platform's share editor: "取消", the platform's name and "发布" along the top, and
// below them what would be sent: the content's title, its text (the description when it
// has none) and the card with its picture and link. The picture is only marked, never
// fetched: nothing here reaches a real platform's servers. A tap on the dimmed window
// does nothing; the editor ends with one of its two buttons.
class ShareEditorView : public SheetView {
public:
    ShareEditorView(const std::string& platformName, const ShareContent&, std::function<void()> published, std::function<void()> cancelled);

    const std::shared_ptr<Button>& publishButton() const { return m_publishButton; }
    const std::shared_ptr<Button>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<Label>& textLabel() const { return m_textLabel; }
    const std::shared_ptr<Label>& linkLabel() const { return m_linkLabel; }

    static constexpr double barHeight = 44;

private:
    std::shared_ptr<Button> m_publishButton;
    std::shared_ptr<Button> m_cancelButton;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_linkLabel;
};

}
