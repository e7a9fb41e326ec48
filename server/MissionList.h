/*
 * Declares the model of one task. Numeric fields are doubles that start at 0, the rest are
 * optional values that start empty, and each has a getter and a setter. The field table in
 * MissionList.cpp ties these members to the reply's keys, so a new field needs both a member here
 * and an entry there.
 */
#pragma once

#include "server/FieldTable.h"

#include <string>
#include <utility>

// One task of the task list.
class MissionList : public ResponseModel<MissionList> {
public:
    // Lists every member below with its reply key; a member added without an entry is never
    // reached through the table.
    static const FieldTable<MissionList>& fields();
    // Returns the name the class is registered under in MissionList.cpp.
    std::string archiveClassName() const override;

    double category() const { return m_category; }
    void setCategory(double value) { m_category = value; }
    const platform::OptionalValue& timeEnd() const { return m_timeEnd; }
    // Setters of optional values take them by value and move them in, so a caller passing a
    // temporary pays no copy.
    void setTimeEnd(platform::OptionalValue value) { m_timeEnd = std::move(value); }
    double complete() const { return m_complete; }
    void setComplete(double value) { m_complete = value; }
    double listIdentifier() const { return m_listIdentifier; }
    void setListIdentifier(double value) { m_listIdentifier = value; }
    const platform::OptionalValue& title() const { return m_title; }
    void setTitle(platform::OptionalValue value) { m_title = std::move(value); }
    const platform::OptionalValue& timeStart() const { return m_timeStart; }
    void setTimeStart(platform::OptionalValue value) { m_timeStart = std::move(value); }
    const platform::OptionalValue& listDescription() const { return m_listDescription; }
    void setListDescription(platform::OptionalValue value) { m_listDescription = std::move(value); }
    double type() const { return m_type; }
    void setType(double value) { m_type = value; }
    const platform::OptionalValue& buttonWord() const { return m_buttonWord; }
    void setButtonWord(platform::OptionalValue value) { m_buttonWord = std::move(value); }
    double lijin() const { return m_lijin; }
    void setLijin(double value) { m_lijin = value; }
    const platform::OptionalValue& argStr1() const { return m_argStr1; }
    void setArgStr1(platform::OptionalValue value) { m_argStr1 = std::move(value); }
    double stepCountTotal() const { return m_stepCountTotal; }
    void setStepCountTotal(double value) { m_stepCountTotal = value; }
    double stepCountDone() const { return m_stepCountDone; }
    void setStepCountDone(double value) { m_stepCountDone = value; }
    double argInt1() const { return m_argInt1; }
    void setArgInt1(double value) { m_argInt1 = value; }
    double priority() const { return m_priority; }
    void setPriority(double value) { m_priority = value; }

private:
    // An unset double reads 0, which cannot be told apart from a 0 the server sent.
    double m_category { 0 };
    platform::OptionalValue m_timeEnd;
    double m_complete { 0 };
    // Read from the reply key "id".
    double m_listIdentifier { 0 };
    platform::OptionalValue m_title;
    platform::OptionalValue m_timeStart;
    // Read from the reply key "description".
    platform::OptionalValue m_listDescription;
    double m_type { 0 };
    platform::OptionalValue m_buttonWord;
    double m_lijin { 0 };
    platform::OptionalValue m_argStr1;
    double m_stepCountTotal { 0 };
    double m_stepCountDone { 0 };
    double m_argInt1 { 0 };
    double m_priority { 0 };
};
