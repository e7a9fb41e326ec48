/*
 * Declares one carousel banner: an id and a type held as doubles starting at 0, and the picture
 * address as an optional value that starts empty.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One app banner of the profit tab's carousel.
class ProfitImgsAppads : public ResponseModel<ProfitImgsAppads> {
public:
    static const FieldTable<ProfitImgsAppads>& fields();
    std::string archiveClassName() const override;

    double appadsIdentifier() const { return m_appadsIdentifier; }
    void setAppadsIdentifier(double value) { m_appadsIdentifier = value; }
    const platform::OptionalValue& picUrl() const { return m_picUrl; }
    // Moves the value in, so passing a temporary costs no copy.
    void setPicUrl(platform::OptionalValue value) { m_picUrl = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }

private:
    double m_appadsIdentifier { 0 };
    platform::OptionalValue m_picUrl;
    double m_type { 0 };
};
