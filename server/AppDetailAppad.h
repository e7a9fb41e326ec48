/*
 * Declares one promoted app as the app-detail screen gets it. Texts, links and times are kept as
 * OptionalValues, just as the reply carries them, with no parsing here. Numbers are doubles
 * defaulting to 0. The task steps are shared AppDetailMissionList records.
 */
#pragma once

#include "server/FieldTable.h"
#include "server/AppDetailMissionList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One promoted app with its task steps, as the app-detail screen shows it.
class AppDetailAppad : public ResponseModel<AppDetailAppad> {
public:
    static const FieldTable<AppDetailAppad>& fields();
    std::string archiveClassName() const override;

    // Filled from the key "id".
    double appadIdentifier() const { return m_appadIdentifier; }
    void setAppadIdentifier(double value) { m_appadIdentifier = value; }
    const platform::OptionalValue& picIcon() const { return m_picIcon; }
    void setPicIcon(platform::OptionalValue value) { m_picIcon = std::move(value); }
    // Filled from the key "description".
    const platform::OptionalValue& appadDescription() const { return m_appadDescription; }
    void setAppadDescription(platform::OptionalValue value) { m_appadDescription = std::move(value); }
    double state() const { return m_state; }
    void setState(double value) { m_state = value; }
    const platform::OptionalValue& appUrl() const { return m_appUrl; }
    void setAppUrl(platform::OptionalValue value) { m_appUrl = std::move(value); }
    const platform::OptionalValue& picUrl() const { return m_picUrl; }
    void setPicUrl(platform::OptionalValue value) { m_picUrl = std::move(value); }
    // The start, end and added times are stored unparsed.
    const platform::OptionalValue& timeEnd() const { return m_timeEnd; }
    void setTimeEnd(platform::OptionalValue value) { m_timeEnd = std::move(value); }
    // One entry per task step, in the reply's order; empty when the reply has none.
    const std::vector<std::shared_ptr<AppDetailMissionList>>& missionList() const { return m_missionList; }
    void setMissionList(std::vector<std::shared_ptr<AppDetailMissionList>> value) { m_missionList = std::move(value); }
    const platform::OptionalValue& timeStart() const { return m_timeStart; }
    void setTimeStart(platform::OptionalValue value) { m_timeStart = std::move(value); }
    const platform::OptionalValue& timeAdded() const { return m_timeAdded; }
    void setTimeAdded(platform::OptionalValue value) { m_timeAdded = std::move(value); }
    const platform::OptionalValue& packageName() const { return m_packageName; }
    void setPackageName(platform::OptionalValue value) { m_packageName = std::move(value); }
    const platform::OptionalValue& picSmall() const { return m_picSmall; }
    void setPicSmall(platform::OptionalValue value) { m_picSmall = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    double price() const { return m_price; }
    void setPrice(double value) { m_price = value; }
    double packageSize() const { return m_packageSize; }
    void setPackageSize(double value) { m_packageSize = value; }

private:
    // Every numeric field starts at 0, so a missing key reads as 0 rather than garbage.
    double m_appadIdentifier { 0 };
    platform::OptionalValue m_picIcon;
    platform::OptionalValue m_appadDescription;
    double m_state { 0 };
    platform::OptionalValue m_appUrl;
    platform::OptionalValue m_picUrl;
    platform::OptionalValue m_timeEnd;
    // The steps are shared, so a view built from one sees the same object the model holds.
    std::vector<std::shared_ptr<AppDetailMissionList>> m_missionList;
    platform::OptionalValue m_timeStart;
    platform::OptionalValue m_timeAdded;
    platform::OptionalValue m_packageName;
    platform::OptionalValue m_picSmall;
    double m_type { 0 };
    platform::OptionalValue m_title;
    double m_price { 0 };
    double m_packageSize { 0 };
};
