/*
 * Registers the account summary under its archive class name and maps its twelve server keys. Ten
 * go to doubles, "inviteKey" to a value and "duihuanjilu" to a list of exchange records.
 */
#include "server/LoginInfo.h"

namespace {
constexpr const char* loginInfoClassName = "LoginInfo";
const platform::ArchiveRegistration<LoginInfo> loginInfoRegistration(loginInfoClassName);
}

std::string LoginInfo::archiveClassName() const { return loginInfoClassName; }

const FieldTable<LoginInfo>& LoginInfo::fields()
{
    // Built once on first call, as a function static, and then returned by reference to every
    // caller.
    static const FieldTable<LoginInfo> table {
        { "inviteKeySubmited", &LoginInfo::m_inviteKeySubmited, Kind::Double },
        { "tixianquan", &LoginInfo::m_tixianquan, Kind::Double },
        { "detailInfo", &LoginInfo::m_detailInfo, Kind::Double },
        { "todayGain", &LoginInfo::m_todayGain, Kind::Double },
        { "firstLogin", &LoginInfo::m_firstLogin, Kind::Double },
        { "friendShareGain", &LoginInfo::m_friendShareGain, Kind::Double },
        { "duihuanjilu", &LoginInfo::m_duihuanjilu, Kind::RecordList },
        { "unlockGain", &LoginInfo::m_unlockGain, Kind::Double },
        { "lijin", &LoginInfo::m_lijin, Kind::Double },
        { "inviteKey", &LoginInfo::m_inviteKey, Kind::Value },
        { "licaiTotal", &LoginInfo::m_licaiTotal, Kind::Double },
        { "friendCount", &LoginInfo::m_friendCount, Kind::Double },
    };
    return table;
}
