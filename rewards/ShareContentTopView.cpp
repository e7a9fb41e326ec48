/*
 * Builds the strip's two amount labels, reward on the left and earnings from the screen's middle,
 * with a vertical divider at the view's own centre, and draws a thin rule along its bottom.
 */
#include "rewards/ShareContentTopView.h"

#include "platform/foundation/Values.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <string>

using namespace platform;

namespace {

// "分享奖励:" and "已得奖励:" are five characters; the red part is a fixed four after them.
std::shared_ptr<Label> shareTopAmountLabel(const Rect& frame, const std::string& caption, float amount)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(13));
    label->setTextColor(Color::rgb(100, 100, 100));
    // The amount is formatted alone: a huge one must not cut the text around it.
    AttributedString text(caption + Values::format("%.2f", static_cast<double>(amount)) + "元");
    // For 3.5 the text is "分享奖励:3.50元", and characters 5 to 8, "3.50", turn red.
    text.addColor(Color::rgb(255, 0, 0), { 5, 4 });
    label->setAttributedText(std::move(text));
    return label;
}

}

ShareContentTopView::ShareContentTopView(const Rect& frame, float totalPrice, float gettedPrice)
    : View(frame)
{
    double W = Screen::mainBounds().width();
    setBackgroundColor(Color::white());
    addSubview(shareTopAmountLabel({ 15, 5, 120, 25 }, "分享奖励:", totalPrice));
    addSubview(shareTopAmountLabel({ W / 2 + 15, 5, 120, 25 }, "已得奖励:", gettedPrice));

    // 15 points shorter than the view and centred: in a 35-tall strip it runs from y 7.5 to 27.5.
    auto divider = std::make_shared<View>(Rect { 0, 0, 0.5, frame.height() - 15 });
    divider->setCenter({ frame.width() / 2, frame.height() / 2 });
    divider->setBackgroundColor(Color::rgb(180, 180, 180));
    addSubview(divider);
}

void ShareContentTopView::draw(Painter& painter)
{
    StrokeStyle line;
    line.color = Color::rgb(30, 30, 30);
    line.lineWidth = 0.2;
    // Drawn 0.2 above the bottom edge, across the full screen width rather than the view's.
    double y = bounds().height() - 0.2;
    painter.strokeLine({ 0, y }, { Screen::mainBounds().width(), y }, line);
}
