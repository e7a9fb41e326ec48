#pragma once

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Values.h"
#include "platform/ui/View.h"
#include "server/CommodityDetailItem.h"

#include <string>

// The description block of a payout item's detail: title and price, the stock left with
// a note on when it is next refreshed, the item's description and its remarks. Built once
// from the item; the note is not brought up to date while the block is shown.
class CommodityDesView : public platform::View {
public:
    // The block's height beside the remarks text.
    static constexpr double fixedHeight = 140;

    CommodityDesView(const platform::Rect& frame, const CommodityDetailItem& model);

    // The note on the next stock refresh for the item's refresh hours ("9,14,20": hours of
    // the day): "(39分钟后刷新)", "(3小时39分钟后刷新)", or empty when the text holds
    // no piece at all.
    static std::string minTimeintervalWithString(const platform::OptionalValue& refreshTime);
    // The same at a given moment.
    static std::string minTimeintervalWithString(const platform::OptionalValue& refreshTime, platform::Date now);
    // "当前剩余%d个" with the stock cut to a whole number.
    static std::string stockText(double countRemain);
};
