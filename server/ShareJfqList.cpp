/*
 * Registers the offer-wall entry for archiving. It maps "id" to m_jfqListIdentifier and
 * "rankValue" to m_rankValue, both read as doubles.
 */
#include "server/ShareJfqList.h"

namespace {
constexpr const char* shareJfqListClassName = "ShareJfqList";
const platform::ArchiveRegistration<ShareJfqList> shareJfqListRegistration(shareJfqListClassName);
}

std::string ShareJfqList::archiveClassName() const { return shareJfqListClassName; }

const FieldTable<ShareJfqList>& ShareJfqList::fields()
{
    static const FieldTable<ShareJfqList> table {
        { "id", &ShareJfqList::m_jfqListIdentifier, Kind::Double },
        { "rankValue", &ShareJfqList::m_rankValue, Kind::Double },
    };
    return table;
}
