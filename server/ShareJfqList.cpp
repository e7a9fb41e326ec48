#include "server/ShareJfqList.h"

namespace {
constexpr const char* className = "ShareJfqList";
const platform::ArchiveRegistration<ShareJfqList> registration(className);
}

std::string ShareJfqList::archiveClassName() const { return className; }

const FieldTable<ShareJfqList>& ShareJfqList::fields()
{
    static const FieldTable<ShareJfqList> table {
        { "id", &ShareJfqList::m_jfqListIdentifier, Kind::Double },
        { "rankValue", &ShareJfqList::m_rankValue, Kind::Double },
    };
    return table;
}
