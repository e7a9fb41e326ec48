#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "server/CommodityDetailItem.h"
#include "server/extractModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>

// "商品详情": one payout item with its stock and next refresh, and the Alipay form whose
// "提现" button asks the server to pay the item out. The Alipay name and account of the
// last successful payout fill the form. Everything but the empty scroll view is built
// when the item's detail arrives.
class DetailCommodityController : public BaseReturnViewController,
                                  public platform::TextFieldDelegate,
                                  public platform::ScrollViewDelegate,
                                  public platform::AlertViewDelegate {
public:
    enum Tag {
        nameFieldTag = 1,
        accountFieldTag = 2,
    };
    // What the server answers a payout.
    enum WithdrawResultCode {
        withdrawSuccess = 10000,
        withdrawInvalid = 18001,
        withdrawNotEnoughPoints = 18002,
        withdrawNotEnoughStock = 18003,
    };

    void viewDidLoad() override;

    // The "提现" button.
    void click();
    // Closes the keyboard and scrolls the form back to the top.
    void tap();
    // The success alert: "确定" returns to the first screen of the stack.
    void alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex) override;
    void textFieldDidBeginEditing(platform::TextField&) override;
    bool textFieldShouldReturn(platform::TextField&) override;

    // The item the list was tapped on; only its id is read.
    const std::shared_ptr<extractModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<extractModel> model) { m_model = std::move(model); }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    // Nothing until the detail has arrived.
    const std::shared_ptr<platform::Button>& withdrawButton() const { return m_withdrawButton; }

private:
    void buildDetail(const CommodityDetailItem& item);
    std::shared_ptr<platform::TextField> makeField(const platform::Rect& frame, int tag, platform::ReturnKeyType returnKey, const std::string& storedKey, const std::string& placeholder);
    std::shared_ptr<platform::TextField> field(int tag) const;
    void scrollFormTo(double offsetY);
    static void didFinishWithdrawal(const std::weak_ptr<DetailCommodityController>& weak, const platform::OptionalValue& result, const std::string& aliName, const std::string& aliAccount);

    std::shared_ptr<extractModel> m_model;
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::shared_ptr<platform::Button> m_withdrawButton;
    // A payout on its way: the button takes no second one until it is answered.
    bool m_withdrawing { false };
};
