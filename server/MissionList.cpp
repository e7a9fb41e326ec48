/*
 * Registers MissionList for archiving under one name and gives its field table, which maps each
 * reply key to a member and the kind it is read as.
 */
#include "server/MissionList.h"

namespace {
constexpr const char* missionListClassName = "MissionList";
// The same constant feeds both the registration and archiveClassName, so the name written to an
// archive always matches the one registered for reading it back.
const platform::ArchiveRegistration<MissionList> missionListRegistration(missionListClassName);
}

std::string MissionList::archiveClassName() const { return missionListClassName; }

const FieldTable<MissionList>& MissionList::fields()
{
    // Built once on first call and returned by reference. "id" and "description" land in
    // m_listIdentifier and m_listDescription.
    static const FieldTable<MissionList> table {
        { "category", &MissionList::m_category, Kind::Double },
        { "timeEnd", &MissionList::m_timeEnd, Kind::Value },
        { "complete", &MissionList::m_complete, Kind::Double },
        { "id", &MissionList::m_listIdentifier, Kind::Double },
        { "title", &MissionList::m_title, Kind::Value },
        { "timeStart", &MissionList::m_timeStart, Kind::Value },
        { "description", &MissionList::m_listDescription, Kind::Value },
        { "type", &MissionList::m_type, Kind::Double },
        { "buttonWord", &MissionList::m_buttonWord, Kind::Value },
        { "lijin", &MissionList::m_lijin, Kind::Double },
        { "argStr1", &MissionList::m_argStr1, Kind::Value },
        { "stepCountTotal", &MissionList::m_stepCountTotal, Kind::Double },
        { "stepCountDone", &MissionList::m_stepCountDone, Kind::Double },
        { "argInt1", &MissionList::m_argInt1, Kind::Double },
        { "priority", &MissionList::m_priority, Kind::Double },
    };
    return table;
}
