/*
 * Registers the banner record under its archive class name. It also maps each server key to a
 * member and a kind, so the shared response code can fill and archive the record from this one
 * table.
 */
#include "server/HotListHuoDongList.h"

namespace {
constexpr const char* hotListHuoDongListClassName = "HotListHuoDongList";
const platform::ArchiveRegistration<HotListHuoDongList> hotListHuoDongListRegistration(hotListHuoDongListClassName);
}

std::string HotListHuoDongList::archiveClassName() const { return hotListHuoDongListClassName; }

const FieldTable<HotListHuoDongList>& HotListHuoDongList::fields()
{
    // Built once on first call and shared by every later call; the server's "id" key fills the
    // identifier member.
    static const FieldTable<HotListHuoDongList> table {
        { "bannerPicUrl", &HotListHuoDongList::m_bannerPicUrl, Kind::Value },
        { "id", &HotListHuoDongList::m_huoDongListIdentifier, Kind::Double },
        { "unlockPicUrl", &HotListHuoDongList::m_unlockPicUrl, Kind::Value },
        { "title", &HotListHuoDongList::m_title, Kind::Value },
        { "buttonType", &HotListHuoDongList::m_buttonType, Kind::Double },
        { "buttonWord", &HotListHuoDongList::m_buttonWord, Kind::Value },
        { "url", &HotListHuoDongList::m_url, Kind::Value },
    };
    return table;
}
