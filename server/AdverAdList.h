/*
 * Declares the pop-up ad model. Its text fields are OptionalValues that may be absent, and its
 * numbers are doubles that start at 0, so a reply without "id" reads as 0, meaning no ad to open.
 * fields() gives ResponseModel the key table, and archiveClassName returns the name the .cpp
 * registers.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// The ad of the profit tab's pop-up; an id of 0 means there is no ad to open.
class AdverAdList : public ResponseModel<AdverAdList> {
public:
    static const FieldTable<AdverAdList>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& logo() const { return m_logo; }
    void setLogo(platform::OptionalValue value) { m_logo = std::move(value); }
    const platform::OptionalValue& content() const { return m_content; }
    void setContent(platform::OptionalValue value) { m_content = std::move(value); }
    // Filled from the key "id"; 0 when it is absent.
    double adListIdentifier() const { return m_adListIdentifier; }
    void setAdListIdentifier(double value) { m_adListIdentifier = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    const platform::OptionalValue& detailsContent() const { return m_detailsContent; }
    void setDetailsContent(platform::OptionalValue value) { m_detailsContent = std::move(value); }
    double lijin() const { return m_lijin; }
    void setLijin(double value) { m_lijin = value; }
    double state() const { return m_state; }
    void setState(double value) { m_state = value; }
    const platform::OptionalValue& url() const { return m_url; }
    void setUrl(platform::OptionalValue value) { m_url = std::move(value); }

private:
    platform::OptionalValue m_logo;
    platform::OptionalValue m_content;
    // These defaults of 0 stand for any number the reply leaves out.
    double m_adListIdentifier { 0 };
    platform::OptionalValue m_title;
    platform::OptionalValue m_detailsContent;
    double m_lijin { 0 };
    double m_state { 0 };
    platform::OptionalValue m_url;
};
