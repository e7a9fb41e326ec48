#pragma once

#include "tools/standin-server/standin/RequestFrame.h"
#include "tools/standin-server/standin/TextRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// One checked request as an action sees it: its fields and the device that sent it.
class ActionRequest {
public:
    ActionRequest(const FormFields& fields, std::string device)
        : m_fields(fields)
        , m_device(std::move(device))
    {
    }

    const std::string& device() const { return m_device; }
    bool has(std::string_view key) const { return m_fields.find(key) != m_fields.end(); }
    // The field's text; empty when the field is missing.
    std::string text(std::string_view key) const { return fieldText(m_fields, key); }
    std::string account() const { return text("account"); }

    // The highest page index a list action takes.
    static constexpr std::int64_t maxPageIndex = 100000;
    // The highest identifier of an app, ad or item.
    static constexpr std::int64_t maxIdentifier = 2147483647;

    // A field holding a plain decimal integer within [low, high]; nothing otherwise.
    std::optional<std::int64_t> integer(std::string_view key, std::int64_t low, std::int64_t high) const
    {
        auto it = m_fields.find(key);
        if (it == m_fields.end() || it->second.empty())
            return std::nullopt;
        std::string_view digits = it->second;
        bool negative = digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        if (!TextRules::isDecimalNumber(digits))
            return std::nullopt;
        std::int64_t value = 0;
        for (char c : digits)
            value = value * 10 + (c - '0');
        if (negative)
            value = -value;
        if (value < low || value > high)
            return std::nullopt;
        return value;
    }

private:
    const FormFields& m_fields;
    std::string m_device;
};

}
