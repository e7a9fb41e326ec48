/*
 * Declares the configuration model. Link, version and SMS fields are optional values that start
 * empty, amounts and update flags are doubles that start at 0, and the offer-wall list holds
 * shared ShareJfqList models. ShareConfig.cpp ties each member to the reply key of the same name.
 * Every member has a getter and a setter that moves or copies its argument in.
 */
#pragma once

#include "server/FieldTable.h"
#include "server/ShareJfqList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The server's configuration object: versions, update flags, download and share links, referral
// rates and the offer-wall list.
class ShareConfig : public ResponseModel<ShareConfig> {
public:
    // Its entries must stay in step with the members below; a member without an entry is never
    // reached through the table.
    static const FieldTable<ShareConfig>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& versionAndroid() const { return m_versionAndroid; }
    void setVersionAndroid(platform::OptionalValue value) { m_versionAndroid = std::move(value); }
    const platform::OptionalValue& smsVerificatePhone() const { return m_smsVerificatePhone; }
    void setSmsVerificatePhone(platform::OptionalValue value) { m_smsVerificatePhone = std::move(value); }
    const platform::OptionalValue& appDownloadUrlAndroid() const { return m_appDownloadUrlAndroid; }
    void setAppDownloadUrlAndroid(platform::OptionalValue value) { m_appDownloadUrlAndroid = std::move(value); }
    double selfShareLijin() const { return m_selfShareLijin; }
    void setSelfShareLijin(double value) { m_selfShareLijin = value; }
    // Held as a double, like forceUpdateAndroid; a model never filled reads 0 for both.
    double forceUpdateIos() const { return m_forceUpdateIos; }
    void setForceUpdateIos(double value) { m_forceUpdateIos = value; }
    const platform::OptionalValue& selfSharePic() const { return m_selfSharePic; }
    void setSelfSharePic(platform::OptionalValue value) { m_selfSharePic = std::move(value); }
    // Returns a reference to the stored vector. It stays valid only while this model lives and
    // setJfqList has not replaced the list.
    const std::vector<std::shared_ptr<ShareJfqList>>& jfqList() const { return m_jfqList; }
    // Takes the vector by value and moves it in, so a list passed as a temporary is moved rather
    // than copied.
    void setJfqList(std::vector<std::shared_ptr<ShareJfqList>> value) { m_jfqList = std::move(value); }
    const platform::OptionalValue& friendShareRate() const { return m_friendShareRate; }
    void setFriendShareRate(platform::OptionalValue value) { m_friendShareRate = std::move(value); }
    const platform::OptionalValue& smsVerificateNo() const { return m_smsVerificateNo; }
    void setSmsVerificateNo(platform::OptionalValue value) { m_smsVerificateNo = std::move(value); }
    double lijinForUnlock() const { return m_lijinForUnlock; }
    void setLijinForUnlock(double value) { m_lijinForUnlock = value; }
    const platform::OptionalValue& versionApple() const { return m_versionApple; }
    void setVersionApple(platform::OptionalValue value) { m_versionApple = std::move(value); }
    const platform::OptionalValue& appDownloadUrlApple() const { return m_appDownloadUrlApple; }
    void setAppDownloadUrlApple(platform::OptionalValue value) { m_appDownloadUrlApple = std::move(value); }
    double forceUpdateAndroid() const { return m_forceUpdateAndroid; }
    void setForceUpdateAndroid(double value) { m_forceUpdateAndroid = value; }
    const platform::OptionalValue& shareUrl() const { return m_shareUrl; }
    void setShareUrl(platform::OptionalValue value) { m_shareUrl = std::move(value); }
    const platform::OptionalValue& webServerUrl() const { return m_webServerUrl; }
    void setWebServerUrl(platform::OptionalValue value) { m_webServerUrl = std::move(value); }

private:
    platform::OptionalValue m_versionAndroid;
    platform::OptionalValue m_smsVerificatePhone;
    platform::OptionalValue m_appDownloadUrlAndroid;
    double m_selfShareLijin { 0 };
    double m_forceUpdateIos { 0 };
    platform::OptionalValue m_selfSharePic;
    // Empty until filled. Entries are shared pointers, so copies of the list share the same
    // ShareJfqList objects.
    std::vector<std::shared_ptr<ShareJfqList>> m_jfqList;
    platform::OptionalValue m_friendShareRate;
    platform::OptionalValue m_smsVerificateNo;
    double m_lijinForUnlock { 0 };
    platform::OptionalValue m_versionApple;
    platform::OptionalValue m_appDownloadUrlApple;
    double m_forceUpdateAndroid { 0 };
    platform::OptionalValue m_shareUrl;
    platform::OptionalValue m_webServerUrl;
};
