#pragma once

#include "platform/ui/View.h"
#include "server/FriendMainModel.h"

#include <array>
#include <memory>

class FriendDescribView;

// The three referral levels of the friends page side by side on a grey ground that shows
// through the gaps as thin lines.
class FriendUpView : public platform::View {
public:
    static std::shared_ptr<FriendUpView> upViewItemwithFriendMainModel(std::shared_ptr<FriendMainModel> model);

    void initCustomFriendUpView();
    void layoutSubviews() override;

    const std::shared_ptr<FriendMainModel>& friendMainModel() const { return m_friendMainModel; }
    void setFriendMainModel(std::shared_ptr<FriendMainModel> model) { m_friendMainModel = std::move(model); }
    // First, second and third level, left to right.
    const std::array<std::shared_ptr<FriendDescribView>, 3>& levelViews() const { return m_levelViews; }

private:
    std::shared_ptr<FriendMainModel> m_friendMainModel;
    std::array<std::shared_ptr<FriendDescribView>, 3> m_levelViews;
};
