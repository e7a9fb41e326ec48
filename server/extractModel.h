#pragma once

#include "server/FieldTable.h"

#include <cstdint>
#include <memory>
#include <utility>

// One payout item of the payout list.
class extractModel {
public:
    // A record that is not a JSON object gives an empty item, and a number field that holds
    // JSON null, an array or an object reads 0, so one odd record never spoils the list.
    static std::shared_ptr<extractModel> modelWithDictionary(const platform::Value& dictionary);
    static std::shared_ptr<extractModel> modelWithDictionary(const platform::OptionalValue& dictionary);

    static const FieldTable<extractModel>& fields();

    std::int32_t extractId() const { return m_extractId; }
    void setExtractId(std::int32_t value) { m_extractId = value; }
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t value) { m_type = value; }
    float price() const { return m_price; }
    void setPrice(float value) { m_price = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    const platform::OptionalValue& picUrlString() const { return m_picUrlString; }
    void setPicUrlString(platform::OptionalValue value) { m_picUrlString = std::move(value); }

private:
    std::int32_t m_extractId { 0 };
    std::int32_t m_type { 0 };
    float m_price { 0 };
    platform::OptionalValue m_title;
    platform::OptionalValue m_picUrlString;
};
