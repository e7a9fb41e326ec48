/*
 * Declares one recommended app. Icon, title, description, package name and task list are optional
 * values that start empty; id, price and type are doubles that start at 0. Each member has a
 * getter and a setter, and RecListAppads.cpp ties each to its reply key.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One recommended app. Its "missionList" is kept as the plain value the server sent, not as models.
class RecListAppads : public ResponseModel<RecListAppads> {
public:
    static const FieldTable<RecListAppads>& fields();
    std::string archiveClassName() const override;

    // Returns the task list as sent; a caller wanting MissionList models must build them from it.
    const platform::OptionalValue& missionList() const { return m_missionList; }
    void setMissionList(platform::OptionalValue value) { m_missionList = std::move(value); }
    double appadsIdentifier() const { return m_appadsIdentifier; }
    void setAppadsIdentifier(double value) { m_appadsIdentifier = value; }
    const platform::OptionalValue& picIcon() const { return m_picIcon; }
    void setPicIcon(platform::OptionalValue value) { m_picIcon = std::move(value); }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    // Held as a double, so a price of 3 reads back as 3.0.
    double price() const { return m_price; }
    void setPrice(double value) { m_price = value; }
    const platform::OptionalValue& appadsDescription() const { return m_appadsDescription; }
    void setAppadsDescription(platform::OptionalValue value) { m_appadsDescription = std::move(value); }
    const platform::OptionalValue& packageName() const { return m_packageName; }
    void setPackageName(platform::OptionalValue value) { m_packageName = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }

private:
    platform::OptionalValue m_missionList;
    // Read from the reply key "id".
    double m_appadsIdentifier { 0 };
    platform::OptionalValue m_picIcon;
    platform::OptionalValue m_title;
    double m_price { 0 };
    platform::OptionalValue m_appadsDescription;
    platform::OptionalValue m_packageName;
    double m_type { 0 };
};
