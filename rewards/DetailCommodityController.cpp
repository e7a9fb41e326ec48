/*
 * Shows one payout item and sends its Alipay payout. On load, the screen only builds an empty
 * scroll view and asks the server for the item by the model's id. The reply fills that view
 * through buildDetail. The tags of the two fields tie the form together: field(tag) finds them
 * again, editing scrolls the form up, Return moves from name to account, and click reads both. The
 * answer goes to a static function that takes a weak pointer, so it is handled even after the
 * screen closes. On success it stores the values sent, which makeField shows on the next visit.
 */
#include "rewards/DetailCommodityController.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "rewards/CommodityDesView.h"
#include "server/FirstHttpRequest.h"
#include "server/RequestDelivery.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

void DetailCommodityController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("商品详情");
    Rect screen = Screen::mainBounds();
    double W = screen.width();
    double H = screen.height();

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, W, H - 64 });
    m_scrollView->setBackgroundColor(Color::white());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(sharedThis<DetailCommodityController>());
    // The scroll view is H - 64 tall. A screen under 500 points gets content of H, so it scrolls
    // by 64; a taller one gets H - 63, one point more than its frame. For example, H = 667 gives a
    // frame of 603 and content of 604.
    m_scrollView->setContentSize({ W, H < 500 ? H : H - 63 });
    // The recognizer lives on the scroll view, which the controller owns. A strong capture would
    // keep the controller alive through its own view.
    m_scrollView->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak = weakThis<DetailCommodityController>()](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->tap();
    }));
    view()->addSubview(m_scrollView);

    // Without a model, no request is sent and the page stays empty.
    if (!m_model)
        return;
    FirstHttpRequest::getDetailCommodityWithID(
        m_model->extractId(),
        [weak = weakThis<DetailCommodityController>()](std::shared_ptr<CommodityDetailItem> item) {
            auto self = weak.lock();
            // A null item, or a screen already closed, leaves the page as it is.
            if (self && item)
                self->buildDetail(*item);
        },
        [weak = weakThis<DetailCommodityController>()] {
            // Without the detail the page stays empty; the user learns why.
            if (weak.lock())
                Flashpane::showError(RequestDelivery::networkErrorText);
        });
}

std::shared_ptr<TextField> DetailCommodityController::makeField(const Rect& frame, int tag, ReturnKeyType returnKey, const std::string& storedKey, const std::string& placeholder)
{
    auto field = std::make_shared<TextField>(frame);
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setFont(Font::systemFont(14));
    field->setReturnKeyType(returnKey);
    field->setTag(tag);
    field->setDelegate(sharedThis<DetailCommodityController>());
    // The value comes from the last successful payout, saved in didFinishWithdrawal. Without it,
    // the field shows the placeholder.
    OptionalValue stored = MyTool::getObjectForKey(storedKey);
    if (!MyTool::isEmpty(stored))
        field->setText(Values::description(stored));
    else
        field->setPlaceholder(placeholder);
    return field;
}

void DetailCommodityController::buildDetail(const CommodityDetailItem& item)
{
    double W = Screen::mainBounds().width();

    auto picture = std::make_shared<ImageView>(Rect { 0, 0, W, 120 });
    std::string url = Values::shownText(item.picUrl());
    if (!url.empty())
        picture->setImageWithURL(url);
    m_scrollView->addSubview(picture);

    double remarksHeight = MyTool::stringHeightWithString(Values::shownText(item.remarks()), 12, W - 30);
    // The height is the remarks measured at 12 points within W - 30, plus the card's fixed part.
    auto description = std::make_shared<CommodityDesView>(Rect { 0, 120, W, remarksHeight + CommodityDesView::fixedHeight }, item);
    m_scrollView->addSubview(description);

    auto name = makeField({ 0, 0, W - 60, 30 }, nameFieldTag, ReturnKeyType::Next, "aliName", "请输入支付宝姓名");
    // Both fields are 30 tall and centred. Centres 40 apart leave 10 points between them, and the
    // name's top edge is 15 below the description.
    name->setCenter({ W / 2, description->frame().maxY() + 30 });
    m_scrollView->addSubview(name);

    auto account = makeField({ 0, 0, W - 60, 30 }, accountFieldTag, ReturnKeyType::Done, "aliAccount", "请输入支付宝账号");
    account->setCenter({ W / 2, name->center().y + 40 });
    m_scrollView->addSubview(account);

    m_withdrawButton = std::make_shared<Button>(ButtonType::Custom, Rect { 30, account->frame().maxY() + 20, W - 60, 35 });
    m_withdrawButton->setTitle("提现");
    m_withdrawButton->setTitleColor(Color::white());
    m_withdrawButton->addTarget([weak = weakThis<DetailCommodityController>()](Control&) {
        if (auto self = weak.lock())
            self->click();
    },
        ControlEvent::TouchUpInside);
    // No stock shown means no payout: a stock below one piece reads as 0 on the page.
    bool inStock = Values::saturatingInt32(item.countRemain()) > 0;
    m_withdrawButton->setBackgroundColor(inStock ? Color::rgb(250, 100, 40) : Color::rgb(150, 150, 150));
    m_withdrawButton->setUserInteractionEnabled(inStock);
    m_scrollView->addSubview(m_withdrawButton);
}

std::shared_ptr<TextField> DetailCommodityController::field(int tag) const
{
    // The result is null before the detail is built, or when the tagged view is not a text field.
    return m_scrollView ? std::dynamic_pointer_cast<TextField>(m_scrollView->viewWithTag(tag)) : nullptr;
}

void DetailCommodityController::scrollFormTo(double offsetY)
{
    // The copy lets the animation block hold the scroll view itself rather than this screen.
    auto scrollView = m_scrollView;
    if (!scrollView)
        return;
    View::animateWithDuration(0.2, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::Linear), [scrollView, offsetY] {
        scrollView->setContentOffset({ 0, offsetY });
    });
}

void DetailCommodityController::textFieldDidBeginEditing(TextField& field)
{
    bool shortScreen = Screen::mainBounds().height() < 500;
    // For example, the account field on a 480-tall screen scrolls to 210 + 10 = 220.
    double offset = field.tag() == nameFieldTag ? 180 : 210;
    scrollFormTo(shortScreen ? offset + 10 : offset);
}

bool DetailCommodityController::textFieldShouldReturn(TextField& field)
{
    // Return on the name field moves on to the account field. Done on the account field closes the
    // keyboard and scrolls back to the top.
    if (field.tag() == nameFieldTag) {
        if (auto account = this->field(accountFieldTag))
            account->becomeFirstResponder();
    } else {
        view()->endEditing(true);
        m_scrollView->setContentOffset({ 0, 0 }, true);
    }
    return true;
}

void DetailCommodityController::tap()
{
    view()->endEditing(true);
    scrollFormTo(0);
}

void DetailCommodityController::click()
{
    auto name = field(nameFieldTag);
    auto account = field(accountFieldTag);
    // If the form is not built, there is no model, or a payout is still waiting, the tap is
    // ignored without a message.
    if (!name || !account || !m_model || m_withdrawing)
        return;
    // The name is checked first, so with both fields empty only the name alert shows.
    if (MyTool::isEmpty(Value(name->text()))) {
        showAlert("请输入支付宝姓名");
        return;
    }
    if (MyTool::isEmpty(Value(account->text()))) {
        showAlert("请输入支付宝账号");
        return;
    }
    tap();
    Flashpane::show("加载中");
    // The flag is set before the request leaves. didFinishWithdrawal clears it on any answer,
    // including none.
    m_withdrawing = true;
    // What is stored after a success is what was sent, not what the fields hold by then.
    std::string aliName = name->text();
    std::string aliAccount = account->text();
    FirstHttpRequest::exchangeCommodityWithID(m_model->extractId(), aliName, aliAccount, [weak = weakThis<DetailCommodityController>(), aliName, aliAccount](OptionalValue result) {
        didFinishWithdrawal(weak, result, aliName, aliAccount);
    });
}

void DetailCommodityController::didFinishWithdrawal(const std::weak_ptr<DetailCommodityController>& weak, const OptionalValue& result, const std::string& aliName, const std::string& aliAccount)
{
    // The spinner is on the window, and the payout is made whether or not the detail is
    // still open: both are seen to without it.
    Flashpane::dismiss();
    if (auto self = weak.lock())
        self->m_withdrawing = false;
    // With no answer at all, nothing is stored and the error text shows.
    if (!result) {
        Flashpane::showError(RequestDelivery::networkErrorText);
        return;
    }
    // Any code outside the four known ones gets the generic failure toast.
    switch (Values::integerValue(result)) {
    case withdrawSuccess: {
        // The delegate is the screen only if it still lives. Its "确定" button is handled as index 1
        // in alertViewClickedButtonAtIndex.
        auto alert = std::make_shared<AlertView>("提示", "操作成功,可以到个人中心 -> 我的提现查看审核结果", weak.lock(), "取消", std::vector<std::string> { "确定" });
        alert->show();
        MyTool::saveObject(Value(aliName), "aliName");
        MyTool::saveObject(Value(aliAccount), "aliAccount");
        break;
    }
    case withdrawInvalid:
        Toast::shareInstance()->showToast("操作无效");
        break;
    case withdrawNotEnoughPoints:
        Toast::shareInstance()->showToast("操作失败,礼金不够");
        break;
    case withdrawNotEnoughStock:
        Toast::shareInstance()->showToast("操作失败,数量不足");
        break;
    default:
        Toast::shareInstance()->showToast("操作失败,请稍后再试");
        break;
    }
}

void DetailCommodityController::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex)
{
    // Any index other than 1 only closes the alert.
    if (buttonIndex != 1)
        return;
    view()->endEditing(true);
    // A screen outside a navigation stack closes the keyboard and stays.
    if (auto* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
