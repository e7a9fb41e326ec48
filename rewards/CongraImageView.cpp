/*
 * Lays a 100×35 centred label over the congratulation image and enables touches on the image. The
 * label's text is the given string followed by " 元".
 */
#include "rewards/CongraImageView.h"

#include "platform/ui/Image.h"

using namespace platform;

CongraImageView::CongraImageView(const Rect& frame, const std::string& resultString)
    : ImageView(frame)
{
    setUserInteractionEnabled(true);
    setImage(Image::named("congraImg"));

    double w = frame.width();
    double h = frame.height();
    // The y value h/2 + 20 - 17.5 centres the 35-high label 20 points below the image's middle: h
    // = 300 gives y = 152.5.
    m_prizeLabel = std::make_shared<Label>(Rect { w / 2 - 50, h / 2 + 20 - 17.5, 100, 35 });
    m_prizeLabel->setBackgroundColor(Color::clear());
    m_prizeLabel->setTextAlignment(TextAlignment::Center);
    m_prizeLabel->setText(resultString + " 元");
    m_prizeLabel->setFont(Font::named("Helvetica-Bold", 25));
    m_prizeLabel->setTextColor(Color::rgb(249, 239, 140));
    addSubview(m_prizeLabel);
}
