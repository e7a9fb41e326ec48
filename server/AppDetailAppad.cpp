/*
 * Maps the server's sixteen keys onto AppDetailAppad's members. "missionList" is read as a list of
 * records into AppDetailMissionList objects, whose own table fills each step. "id" and
 * "description" go to renamed members.
 */
#include "server/AppDetailAppad.h"

namespace {
constexpr const char* appDetailAppadClassName = "AppDetailAppad";
const platform::ArchiveRegistration<AppDetailAppad> appDetailAppadRegistration(appDetailAppadClassName);
}

std::string AppDetailAppad::archiveClassName() const { return appDetailAppadClassName; }

const FieldTable<AppDetailAppad>& AppDetailAppad::fields()
{
    // Each row gives a key, the member it fills and how it is read; the order of the rows does not
    // matter to the lookup by key.
    static const FieldTable<AppDetailAppad> table {
        { "id", &AppDetailAppad::m_appadIdentifier, Kind::Double },
        { "picIcon", &AppDetailAppad::m_picIcon, Kind::Value },
        { "description", &AppDetailAppad::m_appadDescription, Kind::Value },
        { "state", &AppDetailAppad::m_state, Kind::Double },
        { "appUrl", &AppDetailAppad::m_appUrl, Kind::Value },
        { "picUrl", &AppDetailAppad::m_picUrl, Kind::Value },
        { "timeEnd", &AppDetailAppad::m_timeEnd, Kind::Value },
        { "missionList", &AppDetailAppad::m_missionList, Kind::RecordList },
        { "timeStart", &AppDetailAppad::m_timeStart, Kind::Value },
        { "timeAdded", &AppDetailAppad::m_timeAdded, Kind::Value },
        { "packageName", &AppDetailAppad::m_packageName, Kind::Value },
        { "picSmall", &AppDetailAppad::m_picSmall, Kind::Value },
        { "type", &AppDetailAppad::m_type, Kind::Double },
        { "title", &AppDetailAppad::m_title, Kind::Value },
        { "price", &AppDetailAppad::m_price, Kind::Double },
        { "packageSize", &AppDetailAppad::m_packageSize, Kind::Double },
    };
    return table;
}
