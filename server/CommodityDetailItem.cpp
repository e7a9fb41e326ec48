/*
 * Gives the payout item detail its field table and registers it for keyed archiving under the same
 * name that archiveClassName() returns, so an archive written under that name decodes back into
 * this class.
 */
#include "server/CommodityDetailItem.h"

namespace {
constexpr const char* commodityDetailItemClassName = "CommodityDetailItem";
const platform::ArchiveRegistration<CommodityDetailItem> commodityDetailItemRegistration(commodityDetailItemClassName);
}

std::string CommodityDetailItem::archiveClassName() const { return commodityDetailItemClassName; }

const FieldTable<CommodityDetailItem>& CommodityDetailItem::fields()
{
    // Built on first call and kept; each row's kind must match its member's type, Double for a
    // double and Value for an optional value, as the Field constructor asserts.
    static const FieldTable<CommodityDetailItem> table {
        { "picUrl", &CommodityDetailItem::m_picUrl, Kind::Value },
        { "remarks", &CommodityDetailItem::m_remarks, Kind::Value },
        { "id", &CommodityDetailItem::m_itemIdentifier, Kind::Double },
        { "price", &CommodityDetailItem::m_price, Kind::Double },
        { "title", &CommodityDetailItem::m_title, Kind::Value },
        { "refreshTime", &CommodityDetailItem::m_refreshTime, Kind::Value },
        { "count", &CommodityDetailItem::m_count, Kind::Double },
        { "description", &CommodityDetailItem::m_itemDescription, Kind::Value },
        { "countRemain", &CommodityDetailItem::m_countRemain, Kind::Double },
        { "type", &CommodityDetailItem::m_type, Kind::Double },
    };
    return table;
}
