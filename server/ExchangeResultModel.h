#pragma once

#include "server/FieldTable.h"

#include <cstdint>
#include <memory>
#include <utility>

// One payout record. The record's time arrives under "time", like the other fields under their
// own names.
class ExchangeResultModel {
public:
    // A record that is not a JSON object gives an empty record, and a number field that holds
    // JSON null, an array or an object reads 0, so one odd record never spoils the list.
    static std::shared_ptr<ExchangeResultModel> modelWithDictionary(const platform::Value& dictionary);
    static std::shared_ptr<ExchangeResultModel> modelWithDictionary(const platform::OptionalValue& dictionary);

    static const FieldTable<ExchangeResultModel>& fields();

    float itemPrice() const { return m_itemPrice; }
    void setItemPrice(float value) { m_itemPrice = value; }
    std::int32_t duihuanId() const { return m_duihuanId; }
    void setDuihuanId(std::int32_t value) { m_duihuanId = value; }
    std::int32_t itemId() const { return m_itemId; }
    void setItemId(std::int32_t value) { m_itemId = value; }
    const platform::OptionalValue& itemTitle() const { return m_itemTitle; }
    void setItemTitle(platform::OptionalValue value) { m_itemTitle = std::move(value); }
    const platform::OptionalValue& time() const { return m_time; }
    void setTime(platform::OptionalValue value) { m_time = std::move(value); }
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t value) { m_state = value; }
    const platform::OptionalValue& aliAccount() const { return m_aliAccount; }
    void setAliAccount(platform::OptionalValue value) { m_aliAccount = std::move(value); }
    const platform::OptionalValue& aliName() const { return m_aliName; }
    void setAliName(platform::OptionalValue value) { m_aliName = std::move(value); }
    const platform::OptionalValue& itemPicUrl() const { return m_itemPicUrl; }
    void setItemPicUrl(platform::OptionalValue value) { m_itemPicUrl = std::move(value); }

private:
    float m_itemPrice { 0 };
    std::int32_t m_duihuanId { 0 };
    std::int32_t m_itemId { 0 };
    platform::OptionalValue m_itemTitle;
    platform::OptionalValue m_time;
    std::int32_t m_state { 0 };
    platform::OptionalValue m_aliAccount;
    platform::OptionalValue m_aliName;
    platform::OptionalValue m_itemPicUrl;
};
