/*
 * Builds payout records from reply values without the ResponseModel base, so it brings its own
 * Kind alias and reads its fields through FieldTable directly.
 */
#include "server/ExchangeResultModel.h"

namespace {
using Kind = FieldKind;
}

std::shared_ptr<ExchangeResultModel> ExchangeResultModel::modelWithDictionary(const platform::Value& dictionary)
{
    auto model = std::make_shared<ExchangeResultModel>();
    fields().fill(*model, dictionary);
    return model;
}

std::shared_ptr<ExchangeResultModel> ExchangeResultModel::modelWithDictionary(const platform::OptionalValue& dictionary)
{
    // Nothing gives a fresh empty record rather than a null pointer, so callers need not test the
    // result for null.
    return dictionary ? modelWithDictionary(*dictionary) : std::make_shared<ExchangeResultModel>();
}

const FieldTable<ExchangeResultModel>& ExchangeResultModel::fields()
{
    // The text fields use RawValue, so a JSON null stays a null value rather than becoming
    // nothing, and a caller must check for both before reading "itemTitle" as text.
    static const FieldTable<ExchangeResultModel> table {
        { "itemPrice", &ExchangeResultModel::m_itemPrice, Kind::Float },
        { "duihuanId", &ExchangeResultModel::m_duihuanId, Kind::Int },
        { "itemId", &ExchangeResultModel::m_itemId, Kind::Int },
        { "itemTitle", &ExchangeResultModel::m_itemTitle, Kind::RawValue },
        { "time", &ExchangeResultModel::m_time, Kind::RawValue },
        { "state", &ExchangeResultModel::m_state, Kind::Int },
        { "aliAccount", &ExchangeResultModel::m_aliAccount, Kind::RawValue },
        { "aliName", &ExchangeResultModel::m_aliName, Kind::RawValue },
        { "itemPicUrl", &ExchangeResultModel::m_itemPicUrl, Kind::RawValue },
    };
    return table;
}
