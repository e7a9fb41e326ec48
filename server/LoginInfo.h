/*
 * Holds the account summary. Ten numbers are kept as doubles that default to 0, the invite key as
 * an optional value, and the exchange records as a vector of shared records that starts empty. The
 * field table in the source file fills and archives them. The accessors read or replace one member
 * each, and the vector setter takes its argument by value and moves it in.
 */
#pragma once

#include "server/FieldTable.h"
#include "server/LoginDuihuanjilu.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The account summary that a login hands back; the device keeps it archived between launches
// and rewrites it whole whenever a field changes.
class LoginInfo : public ResponseModel<LoginInfo> {
public:
    static const FieldTable<LoginInfo>& fields();
    std::string archiveClassName() const override;

    // Kept as a double like the other numbers; nothing here reads it as true or false.
    double inviteKeySubmited() const { return m_inviteKeySubmited; }
    void setInviteKeySubmited(double value) { m_inviteKeySubmited = value; }
    double tixianquan() const { return m_tixianquan; }
    void setTixianquan(double value) { m_tixianquan = value; }
    double detailInfo() const { return m_detailInfo; }
    void setDetailInfo(double value) { m_detailInfo = value; }
    double todayGain() const { return m_todayGain; }
    void setTodayGain(double value) { m_todayGain = value; }
    double firstLogin() const { return m_firstLogin; }
    void setFirstLogin(double value) { m_firstLogin = value; }
    double friendShareGain() const { return m_friendShareGain; }
    void setFriendShareGain(double value) { m_friendShareGain = value; }
    // The records are shared pointers, so changing a record through one summary also changes it in
    // every copy that holds the same pointer.
    const std::vector<std::shared_ptr<LoginDuihuanjilu>>& duihuanjilu() const { return m_duihuanjilu; }
    void setDuihuanjilu(std::vector<std::shared_ptr<LoginDuihuanjilu>> value) { m_duihuanjilu = std::move(value); }
    double unlockGain() const { return m_unlockGain; }
    void setUnlockGain(double value) { m_unlockGain = value; }
    double lijin() const { return m_lijin; }
    void setLijin(double value) { m_lijin = value; }
    const platform::OptionalValue& inviteKey() const { return m_inviteKey; }
    void setInviteKey(platform::OptionalValue value) { m_inviteKey = std::move(value); }
    double licaiTotal() const { return m_licaiTotal; }
    void setLicaiTotal(double value) { m_licaiTotal = value; }
    double friendCount() const { return m_friendCount; }
    void setFriendCount(double value) { m_friendCount = value; }

private:
    double m_inviteKeySubmited { 0 };
    double m_tixianquan { 0 };
    double m_detailInfo { 0 };
    double m_todayGain { 0 };
    double m_firstLogin { 0 };
    double m_friendShareGain { 0 };
    std::vector<std::shared_ptr<LoginDuihuanjilu>> m_duihuanjilu;
    double m_unlockGain { 0 };
    double m_lijin { 0 };
    // Empty until filled or set.
    platform::OptionalValue m_inviteKey;
    double m_licaiTotal { 0 };
    double m_friendCount { 0 };
};
