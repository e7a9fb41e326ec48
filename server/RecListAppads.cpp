/*
 * Registers the recommended-app model for archiving and maps its eight reply keys to members.
 */
#include "server/RecListAppads.h"

namespace {
constexpr const char* recListAppadsClassName = "RecListAppads";
const platform::ArchiveRegistration<RecListAppads> recListAppadsRegistration(recListAppadsClassName);
}

std::string RecListAppads::archiveClassName() const { return recListAppadsClassName; }

const FieldTable<RecListAppads>& RecListAppads::fields()
{
    // Built once on first call. "missionList" is read as a plain value, like the text fields, not
    // as MissionList models. "id" and "description" go to m_appadsIdentifier and
    // m_appadsDescription.
    static const FieldTable<RecListAppads> table {
        { "missionList", &RecListAppads::m_missionList, Kind::Value },
        { "id", &RecListAppads::m_appadsIdentifier, Kind::Double },
        { "picIcon", &RecListAppads::m_picIcon, Kind::Value },
        { "title", &RecListAppads::m_title, Kind::Value },
        { "price", &RecListAppads::m_price, Kind::Double },
        { "description", &RecListAppads::m_appadsDescription, Kind::Value },
        { "packageName", &RecListAppads::m_packageName, Kind::Value },
        { "type", &RecListAppads::m_type, Kind::Double },
    };
    return table;
}
