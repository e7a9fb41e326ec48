#include "server/RecListAppads.h"

namespace {
constexpr const char* className = "RecListAppads";
const platform::ArchiveRegistration<RecListAppads> registration(className);
}

std::string RecListAppads::archiveClassName() const { return className; }

const FieldTable<RecListAppads>& RecListAppads::fields()
{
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
