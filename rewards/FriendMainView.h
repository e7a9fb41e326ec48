#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/FriendMainModel.h"

#include <functional>
#include <memory>

class FriendUpView;

// The whole friends page: the orange header with the total commission, the three
// levels, a picture for how far the user has got, the invite button and the user's
// invitation code with a copy button. Built once from the summary.
class FriendMainView : public platform::View {
public:
    static std::shared_ptr<FriendMainView> mainViewItemwithFriendMainModel(std::shared_ptr<FriendMainModel> model);

    void initCustomMainDescribView();
    void layoutSubviews() override;

    void addFriendButtonClick();
    // Copies the invitation code alone, without the label's words.
    void copyButtonClick();

    // The bundle picture for a summary: earned commission, friends without commission
    // yet, or neither.
    static const char* pictureName(const FriendMainModel& summary);

    const std::shared_ptr<FriendMainModel>& friendMainModel() const { return m_friendMainModel; }
    void setFriendMainModel(std::shared_ptr<FriendMainModel> model) { m_friendMainModel = std::move(model); }
    using ShowShareView = std::function<void()>;
    const ShowShareView& showShareView() const { return m_showShareView; }
    void setShowShareView(ShowShareView callback) { m_showShareView = std::move(callback); }

    const std::shared_ptr<platform::Label>& totalLabel() const { return m_totalLabel; }
    const std::shared_ptr<FriendUpView>& upView() const { return m_upView; }
    const std::shared_ptr<platform::ImageView>& pictureView() const { return m_pictureView; }
    const std::shared_ptr<platform::Button>& inviteButton() const { return m_inviteButton; }
    const std::shared_ptr<platform::Label>& codeLabel() const { return m_codeLabel; }
    const std::shared_ptr<platform::Button>& copyButton() const { return m_copyButton; }

private:
    std::shared_ptr<FriendMainModel> m_friendMainModel;
    ShowShareView m_showShareView;
    std::shared_ptr<platform::View> m_headerView;
    std::shared_ptr<platform::Label> m_titleLabel;
    std::shared_ptr<platform::Label> m_totalLabel;
    std::shared_ptr<FriendUpView> m_upView;
    std::shared_ptr<platform::ImageView> m_pictureView;
    std::shared_ptr<platform::Button> m_inviteButton;
    std::shared_ptr<platform::Label> m_codeLabel;
    std::shared_ptr<platform::Button> m_copyButton;
};
