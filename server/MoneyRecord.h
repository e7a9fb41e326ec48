#pragma once

#include "server/FieldTable.h"

#include <memory>
#include <utility>

// One points record.
class MoneyRecord {
public:
    // Keys the record does not know are ignored and a null "lijin" reads 0, so an odd record
    // neither fails nor stops the records after it.
    static std::shared_ptr<MoneyRecord> modelObjectWithDictionary(const platform::Value& dictionary);
    void initWithDictionary(const platform::Value& dictionary);

    static const FieldTable<MoneyRecord>& fields();

    const platform::OptionalValue& time() const { return m_time; }
    void setTime(platform::OptionalValue value) { m_time = std::move(value); }
    double lijin() const { return m_lijin; }
    void setLijin(double value) { m_lijin = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }

private:
    platform::OptionalValue m_time;
    double m_lijin { 0 };
    platform::OptionalValue m_title;
};
