/*
 * Holds one task step of a downloaded app as a response model, filled from a reply record by its
 * table in the source file; the same table archives it under the reply keys and copies it field by
 * field.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One task step of a downloaded app. The server types "parameter" and "lijin" the other way round
// from a promoted app's step.
class DownListMissionList : public ResponseModel<DownListMissionList> {
public:
    static const FieldTable<DownListMissionList>& fields();
    std::string archiveClassName() const override;

    const platform::OptionalValue& missionListDescription() const { return m_missionListDescription; }
    void setMissionListDescription(platform::OptionalValue value) { m_missionListDescription = std::move(value); }
    double dependentMissionId() const { return m_dependentMissionId; }
    void setDependentMissionId(double value) { m_dependentMissionId = value; }
    // A number here, so a reply holding text under "parameter" goes through the number reader
    // rather than being kept as text; a missing key gives 0.
    double parameter() const { return m_parameter; }
    void setParameter(double value) { m_parameter = value; }
    double missionListIdentifier() const { return m_missionListIdentifier; }
    void setMissionListIdentifier(double value) { m_missionListIdentifier = value; }
    // Holds the JSON value as received, numbers included, or nothing when it is missing or JSON
    // null, unlike the promoted app's step, where the same name is a double.
    const platform::OptionalValue& lijin() const { return m_lijin; }
    void setLijin(platform::OptionalValue value) { m_lijin = std::move(value); }
    double appId() const { return m_appId; }
    void setAppId(double value) { m_appId = value; }
    double myMissionState() const { return m_myMissionState; }
    void setMyMissionState(double value) { m_myMissionState = value; }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }
    const platform::OptionalValue& packageName() const { return m_packageName; }
    void setPackageName(platform::OptionalValue value) { m_packageName = std::move(value); }
    const platform::OptionalValue& finishTime() const { return m_finishTime; }
    void setFinishTime(platform::OptionalValue value) { m_finishTime = std::move(value); }

private:
    // Value members start as nothing and number members as 0; a reply that is not a JSON object
    // leaves them so.
    platform::OptionalValue m_missionListDescription;
    double m_dependentMissionId { 0 };
    double m_parameter { 0 };
    double m_missionListIdentifier { 0 };
    platform::OptionalValue m_lijin;
    double m_appId { 0 };
    double m_myMissionState { 0 };
    double m_type { 0 };
    platform::OptionalValue m_packageName;
    platform::OptionalValue m_finishTime;
};
