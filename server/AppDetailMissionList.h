/*
 * Holds one task step of a promoted app as a response model: ResponseModel builds it from a reply
 * record through the table that fields() returns, and the same table gives its dictionary form,
 * its archive and its copies. The number members read as 0 until set, and the value members hold
 * either a JSON value or nothing, so a reader checks them before use.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One task step of a promoted app. "finishTime" has no declared kind on the server, so it is kept
// as it comes.
class AppDetailMissionList : public ResponseModel<AppDetailMissionList> {
public:
    // Defined in the source file; a member added here must also get a row there, or replies,
    // archives and copies will skip it.
    static const FieldTable<AppDetailMissionList>& fields();
    std::string archiveClassName() const override;

    double type() const { return m_type; }
    void setType(double value) { m_type = value; }
    double dependentMissionId() const { return m_dependentMissionId; }
    void setDependentMissionId(double value) { m_dependentMissionId = value; }
    // Returns a reference into the model, valid only while the model lives; test it for nothing
    // before reading.
    const platform::OptionalValue& parameter() const { return m_parameter; }
    void setParameter(platform::OptionalValue value) { m_parameter = std::move(value); }
    double missionListIdentifier() const { return m_missionListIdentifier; }
    void setMissionListIdentifier(double value) { m_missionListIdentifier = value; }
    const platform::OptionalValue& finishTime() const { return m_finishTime; }
    void setFinishTime(platform::OptionalValue value) { m_finishTime = std::move(value); }
    double appId() const { return m_appId; }
    void setAppId(double value) { m_appId = value; }
    double lijin() const { return m_lijin; }
    void setLijin(double value) { m_lijin = value; }
    const platform::OptionalValue& packageName() const { return m_packageName; }
    void setPackageName(platform::OptionalValue value) { m_packageName = std::move(value); }
    const platform::OptionalValue& missionListDescription() const { return m_missionListDescription; }
    void setMissionListDescription(platform::OptionalValue value) { m_missionListDescription = std::move(value); }
    double myMissionState() const { return m_myMissionState; }
    void setMyMissionState(double value) { m_myMissionState = value; }

private:
    double m_type { 0 };
    double m_dependentMissionId { 0 };
    platform::OptionalValue m_parameter;
    double m_missionListIdentifier { 0 };
    platform::OptionalValue m_finishTime;
    double m_appId { 0 };
    double m_lijin { 0 };
    platform::OptionalValue m_packageName;
    platform::OptionalValue m_missionListDescription;
    double m_myMissionState { 0 };
};
