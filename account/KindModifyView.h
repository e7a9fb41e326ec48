#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// Told which button of the invitation popup was tapped (1 跳过, 2 确定) and the code typed.
class KindModifyViewDelegate {
public:
    virtual ~KindModifyViewDelegate() = default;
    virtual void didSelectedButtonWith(int tag, const std::string& text) = 0;
};

// The invitation popup after a registration: a field for the inviting friend's code, and
// "跳过" and "确定". What the buttons do is left to the delegate.
class KindModifyView : public platform::View {
public:
    enum Tag { SkipTag = 1, ConfirmTag = 2 };

    static std::shared_ptr<KindModifyView> init();

    void click(platform::Control& button);

    const std::shared_ptr<platform::TextField>& textField() const { return m_textField; }
    void setTextField(std::shared_ptr<platform::TextField> field) { m_textField = std::move(field); }
    std::shared_ptr<KindModifyViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KindModifyViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    void build();

    std::shared_ptr<platform::TextField> m_textField;
    std::weak_ptr<KindModifyViewDelegate> m_delegate;
};
