/*
 * Builds a white card with a 25-point centred caption across the top. Below it, the named QR image
 * is inset 5 points on each side and fills the rest of the frame's height.
 */
#include "rewards/CodeView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

CodeView::CodeView(const Rect& frame)
    : View(frame)
{
    double w = frame.width();
    double h = frame.height();
    setBackgroundColor(Color::white());

    auto caption = std::make_shared<Label>(Rect { 0, 0, w, 25 });
    caption->setFont(Font::systemFont(13));
    caption->setTextColor(Color::rgb(54, 54, 54));
    caption->setTextAlignment(TextAlignment::Center);
    caption->setText("邀请好友扫描二维码,下载Pelmora");
    addSubview(caption);

    auto code = std::make_shared<ImageView>(Rect { 5, 25, w - 10, h - 25 });
    code->setImage(Image::named("iv_qrcodeee"));
    addSubview(code);
}
