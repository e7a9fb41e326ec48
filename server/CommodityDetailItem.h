/*
 * Holds the detail of one payout item as a response model whose field table, in the source file,
 * maps the reply keys onto these members; for example the reply key "id" fills itemIdentifier and
 * "description" fills itemDescription.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// The detail of one payout item.
class CommodityDetailItem : public ResponseModel<CommodityDetailItem> {
public:
    static const FieldTable<CommodityDetailItem>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& picUrl() const { return m_picUrl; }
    void setPicUrl(platform::OptionalValue value) { m_picUrl = std::move(value); }
    const platform::OptionalValue& remarks() const { return m_remarks; }
    void setRemarks(platform::OptionalValue value) { m_remarks = std::move(value); }
    // Read from the reply key "id"; when the key is missing, filling sets it to 0.
    double itemIdentifier() const { return m_itemIdentifier; }
    void setItemIdentifier(double value) { m_itemIdentifier = value; }
    // A double, not a decimal type, so a price such as 0.1 holds only its nearest binary value;
    // compare or total it with care.
    double price() const { return m_price; }
    void setPrice(double value) { m_price = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    const platform::OptionalValue& refreshTime() const { return m_refreshTime; }
    void setRefreshTime(platform::OptionalValue value) { m_refreshTime = std::move(value); }
    double count() const { return m_count; }
    void setCount(double value) { m_count = value; }
    const platform::OptionalValue& itemDescription() const { return m_itemDescription; }
    void setItemDescription(platform::OptionalValue value) { m_itemDescription = std::move(value); }
    double countRemain() const { return m_countRemain; }
    void setCountRemain(double value) { m_countRemain = value; }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }

private:
    // Nothing when the reply lacks the key or sends JSON null, since its row uses the Value kind,
    // which drops null.
    platform::OptionalValue m_picUrl;
    platform::OptionalValue m_remarks;
    double m_itemIdentifier { 0 };
    double m_price { 0 };
    platform::OptionalValue m_title;
    platform::OptionalValue m_refreshTime;
    double m_count { 0 };
    platform::OptionalValue m_itemDescription;
    double m_countRemain { 0 };
    double m_type { 0 };
};
