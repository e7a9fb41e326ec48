/*
 * Shows the newComer picture only for the exact newcomer text and limitTime for any other name, in
 * an image view the size of the whole view.
 */
#include "rewards/LineView.h"

#include "platform/ui/Image.h"

using namespace platform;

LineView::LineView(const Rect& frame, const std::string& string)
    : View(frame)
{
    m_imageView = std::make_shared<ImageView>(Rect { 0, 0, frame.width(), frame.height() });
    m_imageView->setImage(Image::named(string == newcomerText ? "newComer" : "limitTime"));
    addSubview(m_imageView);
}
