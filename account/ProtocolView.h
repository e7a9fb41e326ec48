#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>

// Told of the agreement row's taps.
class ProtocolViewDelegate {
public:
    virtual ~ProtocolViewDelegate() = default;
    virtual void isAggreWithProtocol(bool agree) = 0;
    virtual void didSelectedProtocolButton() = 0;
};

// The agreement row of the registration form: a tick box, "我已阅读并同意" and the link to
// the user agreement.
class ProtocolView : public platform::View {
public:
    static std::shared_ptr<ProtocolView> initWithFrame(const platform::Rect& frame);

    // The tick box: toggles it and tells the delegate.
    void btnClick(platform::Control& button);
    void protocolClick();

    std::shared_ptr<ProtocolViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ProtocolViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    void build();

    std::weak_ptr<ProtocolViewDelegate> m_delegate;
};
