/*
 * Registers the whole login reply record for archiving, mapping "result" to a number and "info" to
 * a nested account summary record.
 */
#include "server/LoginBaseClass.h"

namespace {
constexpr const char* loginBaseClassClassName = "LoginBaseClass";
const platform::ArchiveRegistration<LoginBaseClass> loginBaseClassRegistration(loginBaseClassClassName);
}

std::string LoginBaseClass::archiveClassName() const { return loginBaseClassClassName; }

const FieldTable<LoginBaseClass>& LoginBaseClass::fields()
{
    static const FieldTable<LoginBaseClass> table {
        { "result", &LoginBaseClass::m_result, Kind::Double },
        { "info", &LoginBaseClass::m_info, Kind::Record },
    };
    return table;
}
