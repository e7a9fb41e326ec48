/*
 * Registers the carousel banner for archiving and maps its three reply keys to members.
 */
#include "server/ProfitImgsAppads.h"

namespace {
constexpr const char* profitImgsAppadsClassName = "ProfitImgsAppads";
const platform::ArchiveRegistration<ProfitImgsAppads> profitImgsAppadsRegistration(profitImgsAppadsClassName);
}

std::string ProfitImgsAppads::archiveClassName() const { return profitImgsAppadsClassName; }

const FieldTable<ProfitImgsAppads>& ProfitImgsAppads::fields()
{
    // The reply key "id" is stored as m_appadsIdentifier. The table is built once and shared by
    // every call.
    static const FieldTable<ProfitImgsAppads> table {
        { "id", &ProfitImgsAppads::m_appadsIdentifier, Kind::Double },
        { "picUrl", &ProfitImgsAppads::m_picUrl, Kind::Value },
        { "type", &ProfitImgsAppads::m_type, Kind::Double },
    };
    return table;
}
