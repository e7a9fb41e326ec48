/*
 * Holds one banner as the server sent it. Texts and picture addresses are kept as optional values,
 * and the id and button type are doubles that default to 0. The field table in the source file
 * fills and archives the record, while the accessors only read or replace one member each.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One activity banner of the profit tab's carousel.
class HotListHuoDongList : public ResponseModel<HotListHuoDongList> {
public:
    // Each entry names a server key, the member it fills and how that member is read.
    static const FieldTable<HotListHuoDongList>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& bannerPicUrl() const { return m_bannerPicUrl; }
    void setBannerPicUrl(platform::OptionalValue value) { m_bannerPicUrl = std::move(value); }
    // Read from the server's "id" key, as a double.
    double huoDongListIdentifier() const { return m_huoDongListIdentifier; }
    void setHuoDongListIdentifier(double value) { m_huoDongListIdentifier = value; }
    const platform::OptionalValue& unlockPicUrl() const { return m_unlockPicUrl; }
    void setUnlockPicUrl(platform::OptionalValue value) { m_unlockPicUrl = std::move(value); }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    // Whatever number the server sends; nothing here checks it against a set of types.
    double buttonType() const { return m_buttonType; }
    void setButtonType(double value) { m_buttonType = value; }
    const platform::OptionalValue& buttonWord() const { return m_buttonWord; }
    void setButtonWord(platform::OptionalValue value) { m_buttonWord = std::move(value); }
    const platform::OptionalValue& url() const { return m_url; }
    void setUrl(platform::OptionalValue value) { m_url = std::move(value); }

private:
    platform::OptionalValue m_bannerPicUrl;
    double m_huoDongListIdentifier { 0 };
    platform::OptionalValue m_unlockPicUrl;
    platform::OptionalValue m_title;
    double m_buttonType { 0 };
    platform::OptionalValue m_buttonWord;
    platform::OptionalValue m_url;
};
