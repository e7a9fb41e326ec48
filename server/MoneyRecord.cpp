/*
 * Builds a points record from one reply record through its field table.
 */
#include "server/MoneyRecord.h"

namespace {
using Kind = FieldKind;
}

// Always returns a new model. Filling is left wholly to the table, so how odd keys are handled is
// decided there.
std::shared_ptr<MoneyRecord> MoneyRecord::modelObjectWithDictionary(const platform::Value& dictionary)
{
    auto model = std::make_shared<MoneyRecord>();
    model->initWithDictionary(dictionary);
    return model;
}

void MoneyRecord::initWithDictionary(const platform::Value& dictionary) { fields().fill(*this, dictionary); }

const FieldTable<MoneyRecord>& MoneyRecord::fields()
{
    static const FieldTable<MoneyRecord> table {
        { "time", &MoneyRecord::m_time, Kind::Value },
        { "lijin", &MoneyRecord::m_lijin, Kind::Double },
        { "title", &MoneyRecord::m_title, Kind::Value },
    };
    return table;
}
