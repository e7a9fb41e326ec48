/*
 * Registers the exchange record under its archive class name and lists the server keys it is
 * filled from and archived with.
 */
#include "server/LoginDuihuanjilu.h"

namespace {
constexpr const char* loginDuihuanjiluClassName = "LoginDuihuanjilu";
const platform::ArchiveRegistration<LoginDuihuanjilu> loginDuihuanjiluRegistration(loginDuihuanjiluClassName);
}

std::string LoginDuihuanjilu::archiveClassName() const { return loginDuihuanjiluClassName; }

const FieldTable<LoginDuihuanjilu>& LoginDuihuanjilu::fields()
{
    // Unlike the banner's, this "id" is kept as a value rather than a number, so it holds whatever
    // type the server sends.
    static const FieldTable<LoginDuihuanjilu> table {
        { "account", &LoginDuihuanjilu::m_account, Kind::Value },
        { "itemId", &LoginDuihuanjilu::m_itemId, Kind::Double },
        { "id", &LoginDuihuanjilu::m_duihuanjiluIdentifier, Kind::Value },
        { "count", &LoginDuihuanjilu::m_count, Kind::Double },
        { "totalPrice", &LoginDuihuanjilu::m_totalPrice, Kind::Double },
        { "itemTitle", &LoginDuihuanjilu::m_itemTitle, Kind::Value },
        { "state", &LoginDuihuanjilu::m_state, Kind::Double },
    };
    return table;
}
