/*
 * Gives the downloaded-app task step its field table and archive registration; in this table
 * "parameter" is read as a number and "lijin" is kept as received.
 */
#include "server/DownListMissionList.h"

namespace {
constexpr const char* downListMissionListClassName = "DownListMissionList";
const platform::ArchiveRegistration<DownListMissionList> downListMissionListRegistration(downListMissionListClassName);
}

std::string DownListMissionList::archiveClassName() const { return downListMissionListClassName; }

const FieldTable<DownListMissionList>& DownListMissionList::fields()
{
    static const FieldTable<DownListMissionList> table {
        { "description", &DownListMissionList::m_missionListDescription, Kind::Value },
        { "dependentMissionId", &DownListMissionList::m_dependentMissionId, Kind::Double },
        { "parameter", &DownListMissionList::m_parameter, Kind::Double },
        { "id", &DownListMissionList::m_missionListIdentifier, Kind::Double },
        { "lijin", &DownListMissionList::m_lijin, Kind::Value },
        { "appId", &DownListMissionList::m_appId, Kind::Double },
        { "myMissionState", &DownListMissionList::m_myMissionState, Kind::Double },
        { "type", &DownListMissionList::m_type, Kind::Double },
        { "packageName", &DownListMissionList::m_packageName, Kind::Value },
        { "finishTime", &DownListMissionList::m_finishTime, Kind::Value },
    };
    return table;
}
