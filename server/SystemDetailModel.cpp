/*
 * Registers the system-message model for archiving. Reply filling, archive decoding and archive
 * encoding all go through one field table, so all three use the same keys and members.
 */
#include "server/SystemDetailModel.h"

namespace {
using Kind = FieldKind;
constexpr const char* systemDetailModelClassName = "SystemDetailModel";
const platform::ArchiveRegistration<SystemDetailModel> systemDetailModelRegistration(systemDetailModelClassName);
}

std::string SystemDetailModel::archiveClassName() const { return systemDetailModelClassName; }

void SystemDetailModel::initWithDictionary(const platform::Value& dictionary) { fields().fill(*this, dictionary); }

void SystemDetailModel::initWithCoder(platform::KeyedUnarchiver& coder) { fields().decode(*this, coder); }

void SystemDetailModel::encodeWithCoder(platform::KeyedArchiver& coder) const { fields().encode(*this, coder); }

const FieldTable<SystemDetailModel>& SystemDetailModel::fields()
{
    // Every entry is RawValue. The table is built once and shared by all three paths.
    static const FieldTable<SystemDetailModel> table {
        { "aid", &SystemDetailModel::m_aid, Kind::RawValue, { "id" } },
        { "account", &SystemDetailModel::m_account, Kind::RawValue },
        { "type", &SystemDetailModel::m_type, Kind::RawValue },
        { "state", &SystemDetailModel::m_state, Kind::RawValue },
        { "content", &SystemDetailModel::m_content, Kind::RawValue },
        { "time", &SystemDetailModel::m_time, Kind::RawValue },
        { "paramId", &SystemDetailModel::m_paramId, Kind::RawValue },
        { "title", &SystemDetailModel::m_title, Kind::RawValue },
    };
    return table;
}
