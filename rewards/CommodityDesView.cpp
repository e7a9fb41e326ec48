#include "rewards/CommodityDesView.h"

#include "platform/foundation/Text.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/MyTool.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

using namespace platform;

namespace {

const char* const commodityDesDatePattern = "yyyy-MM-dd HH:mm";

std::shared_ptr<View> commodityDesBand(double y, double width)
{
    auto band = std::make_shared<View>(Rect { 0, y, width, 5 });
    band->setBackgroundColor(Color::rgb(230, 230, 230));
    return band;
}

// Minutes from now to the date, in single precision as the note reads them.
float commodityDesMinutesUntil(Date date, Date now)
{
    double seconds = std::chrono::duration<double>(date - now).count();
    return static_cast<float>(seconds / 60.0);
}

std::string commodityDesHoursNote(std::int64_t hours, std::int64_t minutes)
{
    return "(" + std::to_string(hours) + "小时" + std::to_string(minutes) + "分钟后刷新)";
}

}

CommodityDesView::CommodityDesView(const Rect& frame, const CommodityDetailItem& model)
    : View(frame)
{
    double W = Screen::mainBounds().width();
    const Color grey = Color::rgb(90, 90, 90);
    const Color orange = Color::rgb(250, 100, 25);

    auto title = Label::labelWithFrame({ 15, 10, 150, 25 }, 14, Color::rgb(80, 80, 80), Values::shownText(model.title()));
    addSubview(title);

    auto price = Label::labelWithFrame({ 15, title->frame().maxY() - 7, 80, 35 }, 16, orange, Values::format("￥%.2f", model.price()));
    addSubview(price);

    double noteTop = price->frame().y() + 5;
    auto note = Label::labelWithFrame({ W - 110, noteTop, 110, 25 }, 11, grey, minTimeintervalWithString(model.refreshTime()));
    note->setTextAlignment(TextAlignment::Center);
    addSubview(note);

    auto stock = Label::labelWithFrame({ W - 110 - 100, noteTop, 100, 25 }, 11, grey);
    stock->setTextAlignment(TextAlignment::Right);
    // The number stands out between "当前剩余" and "个".
    AttributedString stockRuns(stockText(model.countRemain()));
    std::size_t length = stockRuns.length();
    stockRuns.addColor(grey, { 0, 4 });
    stockRuns.addColor(orange, { 4, length - 5 });
    stockRuns.addColor(grey, { length - 1, 1 });
    stock->setAttributedText(stockRuns);
    addSubview(stock);

    auto band = commodityDesBand(price->frame().maxY() + 3, W);
    addSubview(band);

    auto description = Label::labelWithFrame({ 15, band->frame().maxY() + 10, W - 30, 30 }, 12, orange, Values::shownText(model.itemDescription()));
    description->setNumberOfLines(0);
    addSubview(description);

    std::string remarksText = Values::shownText(model.remarks());
    double remarksHeight = MyTool::stringHeightWithString(remarksText, 12, W - 30);
    auto remarks = Label::labelWithFrame({ 15, description->frame().maxY(), W - 30, remarksHeight }, 12, grey, remarksText);
    remarks->setNumberOfLines(0);
    addSubview(remarks);

    addSubview(commodityDesBand(remarks->frame().maxY() + 13, W));
}

std::string CommodityDesView::stockText(double countRemain)
{
    return "当前剩余" + std::to_string(Values::saturatingInt32(countRemain)) + "个";
}

std::string CommodityDesView::minTimeintervalWithString(const OptionalValue& refreshTime)
{
    return minTimeintervalWithString(refreshTime, DateFormat::now());
}

std::string CommodityDesView::minTimeintervalWithString(const OptionalValue& refreshTime, Date now)
{
    std::string today = Text::substring(DateFormat::format(now, commodityDesDatePattern), 0, 10);

    // Each piece kept, as a number (a piece that is no number counts as 0); and for each
    // that reads as an hour of today, the minutes to it.
    std::vector<std::int32_t> keptNumbers;
    std::vector<float> ahead;
    if (!MyTool::isEmpty(refreshTime)) {
        std::string text = Values::description(refreshTime);
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            std::size_t end = comma == std::string::npos ? text.size() : comma;
            // "9, 14" is read as the hours 9 and 14.
            std::string piece = Text::trimWhitespaceAndNewlines(text.substr(start, end - start));
            start = end + 1;
            if (MyTool::isEmpty(Value(piece)))
                continue;
            keptNumbers.push_back(Values::intValue(Value(piece)));
            auto date = DateFormat::parse(today + " " + piece + ":00", commodityDesDatePattern);
            if (!date)
                continue;
            float minutes = commodityDesMinutesUntil(*date, now);
            if (minutes > 0)
                ahead.push_back(minutes);
        }
    }

    if (!ahead.empty()) {
        float soonest = *std::min_element(ahead.begin(), ahead.end());
        // The minutes as a single-precision number's text (at most seven significant
        // digits), read back: a value just under 60 whose text is "60" counts as an hour.
        std::string shown = Values::format("%.7g", soonest);
        float readBack = Values::floatValue(Value(shown));
        if (readBack < 60)
            return "(" + std::to_string(Values::saturatingInt32(static_cast<double>(readBack))) + "分钟后刷新)";
        std::int64_t whole = Values::integerValue(Value(shown));
        return commodityDesHoursNote(whole / 60, whole % 60);
    }
    if (keptNumbers.empty())
        return std::string();

    // No hour is ahead today: the first one tomorrow. The count runs to 23:59, not to
    // midnight, as this note has always read (11小时49分钟 at 21:10 for the hours 9, 14
    // and 20): keep it so.
    std::int32_t first = *std::min_element(keptNumbers.begin(), keptNumbers.end());
    auto lastMinute = DateFormat::parse(today + " 23:59", commodityDesDatePattern);
    if (!lastMinute)
        return std::string();
    float toLastMinute = commodityDesMinutesUntil(*lastMinute, now);
    std::int32_t wholeHours = Values::saturatingInt32(static_cast<double>(toLastMinute / 60.0f));
    std::int32_t restMinutes = Values::saturatingInt32(static_cast<double>(toLastMinute - static_cast<float>(wholeHours) * 60.0f));
    return commodityDesHoursNote(static_cast<std::int64_t>(wholeHours) + first, restMinutes);
}
