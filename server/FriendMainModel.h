#pragma once

#include "server/FriendDescribModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// The referral summary of the friends page. The totals are stored when the referral request
// fills the record; changing a level afterwards does not change them.
class FriendMainModel {
public:
    const platform::OptionalValue& invitecode() const { return m_invitecode; }
    void setInvitecode(platform::OptionalValue value) { m_invitecode = std::move(value); }
    const std::shared_ptr<FriendDescribModel>& firstModel() const { return m_firstModel; }
    void setFirstModel(std::shared_ptr<FriendDescribModel> value) { m_firstModel = std::move(value); }
    const std::shared_ptr<FriendDescribModel>& secondModel() const { return m_secondModel; }
    void setSecondModel(std::shared_ptr<FriendDescribModel> value) { m_secondModel = std::move(value); }
    const std::shared_ptr<FriendDescribModel>& thirdModel() const { return m_thirdModel; }
    void setThirdModel(std::shared_ptr<FriendDescribModel> value) { m_thirdModel = std::move(value); }
    std::int64_t allNumberPeople() const { return m_allNumberPeople; }
    void setAllNumberPeople(std::int64_t value) { m_allNumberPeople = value; }
    double allTotaladdition() const { return m_allTotaladdition; }
    void setAllTotaladdition(double value) { m_allTotaladdition = value; }

    // "first=...,second=...,third=...,invite=..." with each level in its own text form.
    std::string description() const;

private:
    platform::OptionalValue m_invitecode;
    std::shared_ptr<FriendDescribModel> m_firstModel;
    std::shared_ptr<FriendDescribModel> m_secondModel;
    std::shared_ptr<FriendDescribModel> m_thirdModel;
    std::int64_t m_allNumberPeople { 0 };
    double m_allTotaladdition { 0 };
};
