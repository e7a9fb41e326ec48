/*
 * Registers AdverAdList under its class name for archiving, and maps each server key to a member
 * with the kind the table gives. The key "id" fills m_adListIdentifier.
 */
#include "server/AdverAdList.h"

namespace {
constexpr const char* adverAdListClassName = "AdverAdList";
// The registration is a namespace-scope object, so it is made during static initialisation, before
// any archive is read.
const platform::ArchiveRegistration<AdverAdList> adverAdListRegistration(adverAdListClassName);
}

std::string AdverAdList::archiveClassName() const { return adverAdListClassName; }

const FieldTable<AdverAdList>& AdverAdList::fields()
{
    static const FieldTable<AdverAdList> table {
        { "logo", &AdverAdList::m_logo, Kind::Value },
        { "content", &AdverAdList::m_content, Kind::Value },
        { "id", &AdverAdList::m_adListIdentifier, Kind::Double },
        { "title", &AdverAdList::m_title, Kind::Value },
        { "detailsContent", &AdverAdList::m_detailsContent, Kind::Value },
        { "lijin", &AdverAdList::m_lijin, Kind::Double },
        { "state", &AdverAdList::m_state, Kind::Double },
        { "url", &AdverAdList::m_url, Kind::Value },
    };
    return table;
}
