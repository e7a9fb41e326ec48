#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One system message. The server names its id "id" or "aid"; the message cache always archives
// it as "aid".
class SystemDetailModel : public platform::Archivable {
public:
    std::string archiveClassName() const override;

    // Fills a new message from a reply record. Keys it does not know are ignored, so an
    // odd record neither fails nor stops the messages after it.
    void initWithDictionary(const platform::Value& dictionary);
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;

    static const FieldTable<SystemDetailModel>& fields();

    const platform::OptionalValue& aid() const { return m_aid; }
    void setAid(platform::OptionalValue value) { m_aid = std::move(value); }
    const platform::OptionalValue& account() const { return m_account; }
    void setAccount(platform::OptionalValue value) { m_account = std::move(value); }
    const platform::OptionalValue& type() const { return m_type; }
    void setType(platform::OptionalValue value) { m_type = std::move(value); }
    const platform::OptionalValue& state() const { return m_state; }
    void setState(platform::OptionalValue value) { m_state = std::move(value); }
    const platform::OptionalValue& content() const { return m_content; }
    void setContent(platform::OptionalValue value) { m_content = std::move(value); }
    const platform::OptionalValue& time() const { return m_time; }
    void setTime(platform::OptionalValue value) { m_time = std::move(value); }
    const platform::OptionalValue& paramId() const { return m_paramId; }
    void setParamId(platform::OptionalValue value) { m_paramId = std::move(value); }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }

private:
    platform::OptionalValue m_aid;
    platform::OptionalValue m_account;
    platform::OptionalValue m_type;
    platform::OptionalValue m_state;
    platform::OptionalValue m_content;
    platform::OptionalValue m_time;
    platform::OptionalValue m_paramId;
    platform::OptionalValue m_title;
};
