/*
 * Gives the downloaded-app record its field table and archive registration; its "missionList" row
 * builds nested task-step models from the reply.
 */
#include "server/DownListAppads.h"

namespace {
constexpr const char* downListAppadsClassName = "DownListAppads";
const platform::ArchiveRegistration<DownListAppads> downListAppadsRegistration(downListAppadsClassName);
}

std::string DownListAppads::archiveClassName() const { return downListAppadsClassName; }

const FieldTable<DownListAppads>& DownListAppads::fields()
{
    static const FieldTable<DownListAppads> table {
        { "missionList", &DownListAppads::m_missionList, Kind::RecordList },
        { "id", &DownListAppads::m_appadsIdentifier, Kind::Double },
        { "picIcon", &DownListAppads::m_picIcon, Kind::Value },
        { "title", &DownListAppads::m_title, Kind::Value },
        { "description", &DownListAppads::m_appadsDescription, Kind::Value },
        { "packageName", &DownListAppads::m_packageName, Kind::Value },
        { "type", &DownListAppads::m_type, Kind::Double },
    };
    return table;
}
