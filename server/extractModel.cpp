/*
 * Builds payout items from JSON records through a five-entry key table of ints, a float and raw
 * values.
 */
#include "server/extractModel.h"

namespace {
using Kind = FieldKind;
}

std::shared_ptr<extractModel> extractModel::modelWithDictionary(const platform::Value& dictionary)
{
    auto model = std::make_shared<extractModel>();
    fields().fill(*model, dictionary);
    return model;
}

// A missing record gives a new item with zero numbers and empty values, not null.
std::shared_ptr<extractModel> extractModel::modelWithDictionary(const platform::OptionalValue& dictionary)
{
    return dictionary ? modelWithDictionary(*dictionary) : std::make_shared<extractModel>();
}

const FieldTable<extractModel>& extractModel::fields()
{
    // The key "picSmall" fills m_picUrlString.
    static const FieldTable<extractModel> table {
        { "id", &extractModel::m_extractId, Kind::Int },
        { "type", &extractModel::m_type, Kind::Int },
        { "price", &extractModel::m_price, Kind::Float },
        { "title", &extractModel::m_title, Kind::RawValue },
        { "picSmall", &extractModel::m_picUrlString, Kind::RawValue },
    };
    return table;
}
