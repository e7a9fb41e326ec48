/*
 * Holds one referral level: its grade label, its head count of invited friends, its share rate in
 * whole percent and its total commission. Each member is set on its own, nothing here checks the
 * values, and the members print as a single line of text.
 */
#pragma once

#include "platform/foundation/Values.h"

#include <cstdint>
#include <string>
#include <utility>

// One referral level of the friends page, filled field by field by the referral request.
class FriendDescribModel {
public:
    const platform::OptionalValue& gradeFriend() const { return m_gradeFriend; }
    void setGradeFriend(platform::OptionalValue value) { m_gradeFriend = std::move(value); }
    std::int64_t numberPeople() const { return m_numberPeople; }
    void setNumberPeople(std::int64_t value) { m_numberPeople = value; }
    std::int64_t additionRatio() const { return m_additionRatio; }
    void setAdditionRatio(std::int64_t value) { m_additionRatio = value; }
    double totaladdition() const { return m_totaladdition; }
    void setTotaladdition(double value) { m_totaladdition = value; }

    // "grade=一,number=3,ratio=10,total=1.500000"
    std::string description() const;

private:
    platform::OptionalValue m_gradeFriend;
    std::int64_t m_numberPeople { 0 };
    // Whole percent, so a rate of 0.57 is stored as 57.
    std::int64_t m_additionRatio { 0 };
    double m_totaladdition { 0 };
};
