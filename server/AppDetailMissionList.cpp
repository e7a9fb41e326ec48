/*
 * Registers AppDetailMissionList for archiving and maps its ten server keys onto members. "id" and
 * "description" fill renamed members; the description and "lijin" are what SingleView shows for a
 * step.
 */
#include "server/AppDetailMissionList.h"

namespace {
constexpr const char* appDetailMissionListClassName = "AppDetailMissionList";
const platform::ArchiveRegistration<AppDetailMissionList> appDetailMissionListRegistration(appDetailMissionListClassName);
}

std::string AppDetailMissionList::archiveClassName() const { return appDetailMissionListClassName; }

const FieldTable<AppDetailMissionList>& AppDetailMissionList::fields()
{
    // "dependentMissionId", "appId" and "myMissionState" are read as numbers like "id".
    // "parameter" and "finishTime" are kept as raw values.
    static const FieldTable<AppDetailMissionList> table {
        { "type", &AppDetailMissionList::m_type, Kind::Double },
        { "dependentMissionId", &AppDetailMissionList::m_dependentMissionId, Kind::Double },
        { "parameter", &AppDetailMissionList::m_parameter, Kind::Value },
        { "id", &AppDetailMissionList::m_missionListIdentifier, Kind::Double },
        { "finishTime", &AppDetailMissionList::m_finishTime, Kind::Value },
        { "appId", &AppDetailMissionList::m_appId, Kind::Double },
        { "lijin", &AppDetailMissionList::m_lijin, Kind::Double },
        { "packageName", &AppDetailMissionList::m_packageName, Kind::Value },
        { "description", &AppDetailMissionList::m_missionListDescription, Kind::Value },
        { "myMissionState", &AppDetailMissionList::m_myMissionState, Kind::Double },
    };
    return table;
}
