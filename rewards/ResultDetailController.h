#pragma once

#include "platform/foundation/Timer.h"
#include "rewards/ShareView.h"
#include "server/ExchangeResultModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// One payout record: the picture of its state and the Alipay name and account it was
// paid to. A paid or approved payout puts up, 0.6 s after the page loads, a card that
// invites the user to share the news to WeChat Moments; it stays until closed or until
// the page is left.
class ResultDetailController : public BaseReturnViewController {
public:
    static constexpr double popupDelay = 0.6;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Puts up the dimming layer and the share card of the record's state.
    void show();
    // Takes them down.
    void dismiss();
    // Opens the WeChat Moments share editor with the payout's share card.
    void share();

    const std::shared_ptr<ExchangeResultModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<ExchangeResultModel> model) { m_model = std::move(model); }
    // Present only while the pop-up is up.
    const std::shared_ptr<platform::View>& blackView() const { return m_blackView; }
    const std::shared_ptr<ShareView>& sView() const { return m_sView; }

    // The page the share card links to, with the payout's amount and the user's
    // invitation code.
    static std::string shareLink(float itemPrice, const std::string& inviteCode);

private:
    int state() const;

    std::shared_ptr<ExchangeResultModel> m_model;
    std::shared_ptr<platform::View> m_blackView;
    std::shared_ptr<ShareView> m_sView;
    platform::Timer m_popupTimer;
};
