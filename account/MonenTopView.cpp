/*
 * Draws a 50-point caption bar of three centred titles in equal columns. The same divider lines as
 * each points row sit under them, so captions and rows line up.
 */
#include "account/MonenTopView.h"

#include "account/MoneyCell.h"
#include "platform/ui/Label.h"

using namespace platform;

MonenTopView::MonenTopView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::rgb(245, 245, 245));
    double width = frame.width();
    const char* captions[] = { "任务", "收入金额", "领取时间" };
    for (int column = 0; column < 3; ++column) {
        auto label = std::make_shared<Label>(Rect { 0, 0, width / 3 - 10, 50 });
        // Example: width 360 gives centres at 60, 180 and 300, each label 110 wide.
        label->setCenter({ width / 6 + column * width / 3, 25 });
        label->setText(captions[column]);
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFont(16));
        label->setTextColor(Color::rgb(50, 50, 50));
        addSubview(label);
    }
}

void MonenTopView::draw(Painter& painter)
{
    // The lines come from the bounds, so they follow any resize.
    MoneyCell::drawColumnLines(painter, bounds());
}
