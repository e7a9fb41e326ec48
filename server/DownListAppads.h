/*
 * Holds one downloaded app and its task steps as a response model; its list member holds shared
 * pointers to DownListMissionList models that the "missionList" row fills.
 */
#pragma once

#include "server/FieldTable.h"
#include "server/DownListMissionList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One app the user downloaded, with its task steps.
class DownListAppads : public ResponseModel<DownListAppads> {
public:
    static const FieldTable<DownListAppads>& fields();
    std::string archiveClassName() const override;

    // Copying the app through copyWithZone() gives a new list of the same step models, so a change
    // to a step made through the copy shows in the original too.
    const std::vector<std::shared_ptr<DownListMissionList>>& missionList() const { return m_missionList; }
    void setMissionList(std::vector<std::shared_ptr<DownListMissionList>> value) { m_missionList = std::move(value); }
    double appadsIdentifier() const { return m_appadsIdentifier; }
    void setAppadsIdentifier(double value) { m_appadsIdentifier = value; }
    const platform::OptionalValue& picIcon() const { return m_picIcon; }
    void setPicIcon(platform::OptionalValue value) { m_picIcon = std::move(value); }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    const platform::OptionalValue& appadsDescription() const { return m_appadsDescription; }
    void setAppadsDescription(platform::OptionalValue value) { m_appadsDescription = std::move(value); }
    const platform::OptionalValue& packageName() const { return m_packageName; }
    void setPackageName(platform::OptionalValue value) { m_packageName = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }

private:
    // Decoding from an archive keeps only records that cast to DownListMissionList and drops the
    // others; filling from a reply replaces the whole list and never appends.
    std::vector<std::shared_ptr<DownListMissionList>> m_missionList;
    double m_appadsIdentifier { 0 };
    platform::OptionalValue m_picIcon;
    platform::OptionalValue m_title;
    platform::OptionalValue m_appadsDescription;
    platform::OptionalValue m_packageName;
    double m_type { 0 };
};
