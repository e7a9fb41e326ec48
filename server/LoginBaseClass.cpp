#include "server/LoginBaseClass.h"

namespace {
constexpr const char* className = "LoginBaseClass";
const platform::ArchiveRegistration<LoginBaseClass> registration(className);
}

std::string LoginBaseClass::archiveClassName() const { return className; }

const FieldTable<LoginBaseClass>& LoginBaseClass::fields()
{
    static const FieldTable<LoginBaseClass> table {
        { "result", &LoginBaseClass::m_result, Kind::Double },
        { "info", &LoginBaseClass::m_info, Kind::Record },
    };
    return table;
}
