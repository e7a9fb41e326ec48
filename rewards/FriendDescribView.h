#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/FriendDescribModel.h"

#include <memory>

// One referral level of the friends page: the people on it, its bonus rate and the
// commission it brought in, in three centred lines. Built once from its level.
class FriendDescribView : public platform::View {
public:
    static std::shared_ptr<FriendDescribView> describViewItemwithFriendDescribModel(std::shared_ptr<FriendDescribModel> model);

    void initCustomFriendDescribView();
    void layoutSubviews() override;

    const std::shared_ptr<FriendDescribModel>& friendDescribModel() const { return m_friendDescribModel; }
    void setFriendDescribModel(std::shared_ptr<FriendDescribModel> model) { m_friendDescribModel = std::move(model); }

    const std::shared_ptr<platform::Label>& peopleLabel() const { return m_peopleLabel; }
    const std::shared_ptr<platform::Label>& ratioLabel() const { return m_ratioLabel; }
    const std::shared_ptr<platform::Label>& earningsLabel() const { return m_earningsLabel; }

private:
    std::shared_ptr<FriendDescribModel> m_friendDescribModel;
    std::shared_ptr<platform::Label> m_peopleLabel;
    std::shared_ptr<platform::Label> m_ratioLabel;
    std::shared_ptr<platform::Label> m_earningsLabel;
};
