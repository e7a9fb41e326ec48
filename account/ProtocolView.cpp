/*
 * Builds the agreement row and turns its taps into delegate calls. The tick box flips its own
 * state and image and reports the new state. The link button only reports the tap. The row starts
 * ticked.
 */
#include "account/ProtocolView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/MyClickButton.h"

using namespace platform;

std::shared_ptr<ProtocolView> ProtocolView::initWithFrame(const Rect& frame)
{
    auto row = std::make_shared<ProtocolView>();
    row->setFrame(frame);
    // Built only once the row is held by the shared pointer, since build takes a weak handle to it
    // for the tap handlers.
    row->build();
    return row;
}

void ProtocolView::build()
{
    auto weak = weakThis<ProtocolView>();

    auto tick = std::make_shared<MyClickButton>(ButtonType::Custom, Rect { 0, 7, 15.5, 15.5 });
    tick->setIsClicked(true);
    tick->setBackgroundImage(Image::named("register_03"));
    tick->addTarget([weak](Control& sender) {
        if (auto self = weak.lock())
            self->btnClick(sender);
    },
        ControlEvent::TouchUpInside);
    addSubview(tick);

    auto label = std::make_shared<Label>(Rect { 17, 0, 110, 30 });
    label->setFont(Font::systemFont(14));
    label->setTextColor(Color::gray(189 / 255.0));
    label->setText("我已阅读并同意");
    addSubview(label);

    auto link = std::make_shared<Button>(ButtonType::System, Rect { 115, 0, 170, 30 });
    link->setFont(Font::systemFont(14));
    link->setTitle("<<Pelmora用户服务协议>>");
    link->setTitleColor(Color::rgb(29, 132, 218));
    link->addTarget([weak](Control&) {
        if (auto self = weak.lock())
            self->protocolClick();
    },
        ControlEvent::TouchUpInside);
    addSubview(link);
}

void ProtocolView::btnClick(Control& button)
{
    auto* tick = dynamic_cast<MyClickButton*>(&button);
    if (!tick)
        return;
    // The new state is the opposite of the stored one; register_03 is the ticked image and
    // register_02 the unticked one, as the initial ticked look shows.
    bool ticked = !tick->isClicked();
    tick->setBackgroundImage(Image::named(ticked ? "register_03" : "register_02"));
    tick->setIsClicked(ticked);
    // The delegate is held weakly; when it is gone the image still changes and nobody is told.
    if (auto listener = delegate())
        listener->isAggreWithProtocol(ticked);
}

void ProtocolView::protocolClick()
{
    if (auto listener = delegate())
        listener->didSelectedProtocolButton();
}
