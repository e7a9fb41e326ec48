/*
 * Builds the two-column earnings strip. The constructor lays out an amount label over a caption in
 * each half and keeps the two amount labels, so that the setters can write their value to two
 * decimals. `draw` adds a bottom rule and a dashed divider between the halves.
 */
#include "rewards/ProfitView.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Painter.h"

using namespace platform;

namespace {

std::shared_ptr<Label> centredLabel(Size size, Point centre, double fontSize)
{
    // The frame is computed from a centre point: size 100×30 at centre (80, 25) gives the rect
    // (30, 10, 100, 30).
    auto label = std::make_shared<Label>(Rect { centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height });
    label->setFont(Font::systemFont(fontSize));
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}

ProfitView::ProfitView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::white());
    double w = frame.width();
    double h = frame.height();
    const char* captions[] = { "累计收益", "今日收益" };
    for (int i = 0; i < 2; ++i) {
        // Puts each column at the middle of its half: for w = 320, i = 0 gives 80 and i = 1 gives
        // 240.
        double x = w / 4 + i * w / 2;
        auto amount = centredLabel({ 100, 30 }, { x, h / 2 - 10 }, 22);
        amount->setTag(i == 0 ? totalTag : todayTag);
        addSubview(amount);
        (i == 0 ? m_totalLabel : m_todayLabel) = amount;

        auto caption = centredLabel({ 100, 25 }, { x, h / 2 + 12 }, 11);
        caption->setTextColor(Color::rgb(70, 70, 70));
        caption->setText(captions[i]);
        addSubview(caption);
    }
}

void ProfitView::setTotalMoney(float yuan)
{
    m_totalMoney = yuan;
    // The stored value keeps full precision; only the text is rounded, so 12.5 shows "12.50".
    m_totalLabel->setText(Values::format("%.2f", yuan));
}

void ProfitView::setTodayMoney(float yuan)
{
    m_todayMoney = yuan;
    m_todayLabel->setText(Values::format("%.2f", yuan));
}

void ProfitView::draw(Painter& painter)
{
    double w = bounds().width();
    double h = bounds().height();
    // Drawn 0.3 above the bottom edge so that the 0.2-wide rule stays inside the bounds.
    painter.strokeLine({ 0, h - 0.3 }, { w, h - 0.3 }, StrokeStyle { Color::rgb(100, 100, 100), 0.2, {} });
    // A 3-on, 3-off dashed divider, inset 15 from the top and bottom.
    painter.strokeLine({ w / 2, 15 }, { w / 2, h - 15 }, StrokeStyle { Color::rgb(200, 200, 200), 1, { 3, 3 } });
}
