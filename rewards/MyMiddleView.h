#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "server/AdverAdList.h"

#include <functional>
#include <memory>
#include <string>

// The middle panel of the profit tab: the ad row and the lucky draw on the left, the
// points mall and the payout list below them, the invitation or commission button and
// the pending task reward on the right. Every tap is reported as a tag; the screen
// decides what it opens.
class MyMiddleView : public platform::View {
public:
    enum Tag {
        adTag = 1,
        luckyDrawTag = 2,
        mallTag = 3,
        payoutTag = 4,
        inviteTag = 5,
        taskTag = 6,
        // Reported by the invitation button while it offers the friends' commission.
        commissionTag = 7,
    };
    static constexpr double height = 215;

    explicit MyMiddleView(const platform::Rect& frame);

    void btnClick(platform::Button& sender);

    // Shows the ad's logo and text, or the placeholder picture when there is none.
    void setModel(std::shared_ptr<AdverAdList> model);
    const std::shared_ptr<AdverAdList>& model() const { return m_model; }
    // The pending task reward, shown with "元" after it.
    void setLijinString(std::string text);
    const std::string& lijinString() const { return m_lijinString; }
    // The friends' commission waiting to be taken: an offer to take it, or, when there
    // is none, the invitation and its reward.
    void setFriendshareString(const platform::OptionalValue& text);

    using SelectedBtn = std::function<void(int tag)>;
    const SelectedBtn& selectedBtn() const { return m_selectedBtn; }
    void setSelectedBtn(SelectedBtn handler) { m_selectedBtn = std::move(handler); }
    const std::shared_ptr<platform::ImageView>& redImageView() const { return m_redImageView; }
    void setRedImageView(std::shared_ptr<platform::ImageView> view) { m_redImageView = std::move(view); }

    const std::shared_ptr<platform::ImageView>& placeImageView() const { return m_placeImageView; }
    const std::shared_ptr<platform::ImageView>& adverImgView() const { return m_adverImgView; }
    const std::shared_ptr<platform::Label>& desLabel() const { return m_desLabel; }
    const std::shared_ptr<platform::Label>& missionMoneyLabel() const { return m_missionMoneyLabel; }
    const std::shared_ptr<platform::Label>& shareMoneyLabel() const { return m_shareMoneyLabel; }
    const std::shared_ptr<platform::Button>& shareBtn() const { return m_shareBtn; }

private:
    void buildRewardView(double width);
    void buildExchangeView(double width);
    void buildShareView(double x, double width);
    std::shared_ptr<platform::Button> addButton(platform::View& parent, const platform::Rect& frame, int tag);

    std::shared_ptr<platform::ImageView> m_rewardView;
    std::shared_ptr<platform::View> m_exchangeView;
    std::shared_ptr<platform::View> m_shareView;
    std::shared_ptr<platform::ImageView> m_placeImageView;
    std::shared_ptr<platform::ImageView> m_adverImgView;
    std::shared_ptr<platform::Label> m_desLabel;
    std::shared_ptr<platform::Label> m_missionMoneyLabel;
    std::shared_ptr<platform::Label> m_shareMoneyLabel;
    std::shared_ptr<platform::Button> m_shareBtn;
    std::shared_ptr<platform::ImageView> m_redImageView;
    SelectedBtn m_selectedBtn;
    std::shared_ptr<AdverAdList> m_model;
    std::string m_lijinString;
};
