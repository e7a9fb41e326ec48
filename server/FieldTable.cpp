/*
 * Looks up reply keys for the field tables: find tries the main key and then each alias in order,
 * and returns a pointer into the record.
 */
#include "server/FieldTable.h"

namespace FieldTableDetail {

const platform::Value* find(const platform::Value& record, const std::string& key, const std::vector<std::string>& aliases)
{
    auto it = record.find(key);
    if (it != record.end())
        return &*it;
    for (const auto& alias : aliases) {
        it = record.find(alias);
        if (it != record.end())
            return &*it;
    }
    return nullptr;
}

// Unlike find, takes any value: a non-object gives nothing instead of a lookup.
platform::OptionalValue objectOrNil(const std::string& key, const platform::Value& dictionary)
{
    if (!dictionary.is_object())
        return std::nullopt;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || it->is_null())
        return std::nullopt;
    return *it;
}

}
