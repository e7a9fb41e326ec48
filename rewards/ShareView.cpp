#include "rewards/ShareView.h"

#include "platform/ui/Image.h"
#include "support/PopInAnimation.h"

using namespace platform;

ShareView::ShareView(const Rect& frame, int type)
    : View(frame)
{
    double w = frame.width();
    double h = frame.height();
    m_pictureView = std::make_shared<ImageView>();
    // The picture takes the touches that miss the buttons, so none reaches the screen below.
    m_pictureView->setUserInteractionEnabled(true);
    if (type == 5) {
        m_pictureView->setFrame({ 0, 0, w, h - 46 });
        m_pictureView->setImage(Image::named("shenqingchenggong"));
        addSubview(m_pictureView);
        m_shareButton = addButton({ 0, h - 46, w, 47 }, shareTag, "sharePriseBtn2");
        m_closeButton = addButton({ w - 25, 5, 20, 20 }, closeTag, "blackCancel");
    } else {
        m_pictureView->setFrame({ 0, 0, w, h });
        m_pictureView->setImage(Image::named("qiandaozhang"));
        m_pictureView->setCornerRadius(10);
        m_pictureView->setClipsToBounds(true);
        addSubview(m_pictureView);
        m_shareButton = addButton({ 50, h - 70, w - 100, 40 }, shareTag, "sharePriseBtn1");
        m_closeButton = addButton({ w - 15, 5, 20, 20 }, closeTag, "whiteCancelBtn");
    }
    PopInAnimation::start(*this);
}

std::shared_ptr<Button> ShareView::addButton(const Rect& frame, int tag, const char* picture)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTag(tag);
    button->setBackgroundImage(Image::named(picture));
    // The button lives in this card: it never outlasts it.
    button->addTarget([this](Control& sender) { click(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void ShareView::click(Button& sender)
{
    // The handler may take the card down; it stays alive until the call is over.
    auto protector = sharedView();
    if (m_clickedBtn)
        m_clickedBtn(sender.tag());
}
