/*
 * The account centre: a two-section table with a figures header and six entry rows, then a single
 * logout row. The figures come from the login summary stored on disk, re-read on each appearance.
 * Entry rows push their screens, and the exchange-records row first asks the server for a redirect
 * address. Logging out needs an alert confirmation and a success reply; then the window's root is
 * swapped for a fresh login flow and the stored login keys are removed.
 */
#include "account/PersonCenterController.h"

#include "account/FirstCustomCell.h"
#include "account/LoginViewController.h"
#include "account/MoneyRecordController.h"
#include "account/MyInfoDetailController.h"
#include "account/ProblemController.h"
#include "account/SecCustomCell.h"
#include "account/SystemMessageController.h"
#include "account/ThirdCustomCell.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "server/FirstHttpRequest.h"
#include "server/LoginInfo.h"
#include "support/AppShell.h"
#include "support/BaseNavigationController.h"
#include "support/FileManager.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"

using namespace platform;

namespace {

// Row n of section 0, for n from 1, shows entry n-1 of m_textArray and m_imgArray.
enum Row {
    headerRow = 0,
    profileRow = 1,
    messagesRow = 2,
    payoutsRow = 3,
    exchangesRow = 4,
    recordsRow = 5,
    faqRow = 6,
};

}

void PersonCenterController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("个人中心");
    // The order must match Row, since row 1 shows "我的资料" and row 5 shows "礼金记录".
    m_textArray = { "我的资料", "系统消息", "我的提现", "我的兑换", "礼金记录", "常见问题" };
    m_imgArray = { "person_01", "person_03", "person_20", "person_06", "person_08", "person_10" };

    Rect screen = Screen::mainBounds();
    m_tableView = std::make_shared<TableView>(Rect { 0, 64, screen.width(), screen.height() - 64 }, TableViewStyle::Plain);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    auto self = sharedThis<PersonCenterController>();
    m_tableView->setDataSource(self);
    m_tableView->setDelegate(self);
    m_tableView->registerClass<FirstCustomCell>("cell1");
    m_tableView->registerClass<SecCustomCell>("cell2");
    m_tableView->registerClass<ThirdCustomCell>("cell3");
    view()->addSubview(m_tableView);
}

void PersonCenterController::viewWillAppear(bool animated)
{
    BaseReturnViewController::viewWillAppear(animated);
    // Anything else in the file (a damaged or foreign archive) counts as no summary.
    m_personInfo = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
    if (m_tableView)
        m_tableView->reloadData();
}

int PersonCenterController::numberOfSectionsInTableView(TableView&) { return 2; }

// Section 0 holds the header plus six entries; section 1 holds the logout row.
int PersonCenterController::tableViewNumberOfRowsInSection(TableView&, int section) { return section == 0 ? 7 : 1; }

double PersonCenterController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    if (indexPath.section != 0)
        return ThirdCustomCell::rowHeight;
    return indexPath.row == headerRow ? FirstCustomCell::rowHeight : SecCustomCell::rowHeight;
}

std::shared_ptr<TableViewCell> PersonCenterController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    std::shared_ptr<TableViewCell> cell;
    if (indexPath.section != 0) {
        // Dequeuing with an index path uses the classes registered in viewDidLoad, which the
        // static casts below rely on.
        cell = tableView.dequeueReusableCell("cell3", indexPath);
    } else if (indexPath.row == headerRow) {
        auto header = std::static_pointer_cast<FirstCustomCell>(tableView.dequeueReusableCell("cell1", indexPath));
        // Without a summary every figure reads zero.
        double lijin = m_personInfo ? m_personInfo->lijin() : 0;
        double friends = m_personInfo ? m_personInfo->friendCount() : 0;
        double today = m_personInfo ? m_personInfo->todayGain() : 0;
        header->lijinLabel()->setText(Values::format("￥%.2f", lijin));
        // The friend count is a double and is clamped into int32 range before it is turned into
        // text.
        header->friendLabel()->setText(std::to_string(Values::saturatingInt32(friends)));
        header->moneyLabel()->setText(Values::format("￥%.2f", today));
        cell = header;
    } else {
        auto entry = std::static_pointer_cast<SecCustomCell>(tableView.dequeueReusableCell("cell2", indexPath));
        // Example: row 3 gives index 2, "我的提现" with "person_20". The guards leave a blank name and
        // no image past the arrays' end.
        auto index = static_cast<std::size_t>(indexPath.row - 1);
        entry->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        entry->nameLabel()->setText(index < m_textArray.size() ? m_textArray[index] : std::string());
        entry->cusImgView()->setImage(index < m_imgArray.size() ? Image::named(m_imgArray[index]) : nullptr);
        // The profile row reads "待完善" when there is no summary or its detailInfo is 0.
        bool profileIncomplete = !m_personInfo || m_personInfo->detailInfo() == 0;
        entry->lastLabel()->setText(indexPath.row == profileRow && profileIncomplete ? "待完善" : "");
        cell = entry;
    }
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

void PersonCenterController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    if (indexPath.section != 0) {
        // The controller is the alert's delegate only through a weak pointer, and the alert's
        // answer comes back in alertViewClickedButtonAtIndex.
        auto alert = std::make_shared<AlertView>("您确定要退出账号吗?", "", weakThis<PersonCenterController>(), "确定", std::vector<std::string> { "取消" });
        alert->show();
        return;
    }
    // Without a navigation controller no row opens anything.
    auto* navigation = navigationController();
    if (!navigation)
        return;
    switch (indexPath.row) {
    case profileRow:
        navigation->pushViewController(std::make_shared<MyInfoDetailController>(), true);
        break;
    case messagesRow:
        navigation->pushViewController(std::make_shared<SystemMessageController>(), true);
        break;
    case payoutsRow:
        // With no shell the payouts row does nothing.
        if (auto shell = AppShell::shared())
            navigation->pushViewController(shell->newExchangeResultController(), true);
        break;
    case exchangesRow:
        openExchangeRecords();
        break;
    case recordsRow:
        navigation->pushViewController(std::make_shared<MoneyRecordController>(), true);
        break;
    case faqRow:
        navigation->pushViewController(std::make_shared<ProblemController>(), true);
        break;
    default:
        break;
    }
}

std::string PersonCenterController::exchangeRecordAddress()
{
    // The host comes from the service key "mall.webHost" at each call.
    return "http://" + AppEnvironment::shared().serviceKey("mall.webHost") + "/crecord/record";
}

void PersonCenterController::openExchangeRecords()
{
    Flashpane::show("加载中");
    // A missing or empty address shows a network message instead of opening the page.
    FirstHttpRequest::getDuibaURLWithRedirect(exchangeRecordAddress(), [weak = weakThis<PersonCenterController>()](OptionalValue url) {
        auto address = Values::stringValue(url);
        if (!address || address->empty()) {
            Flashpane::showSuccess("当前网络不给力呦!");
            return;
        }
        // The spinner is this request's own, so it goes even when the centre has gone.
        Flashpane::dismiss();
        auto self = weak.lock();
        // The page is pushed only if the centre is still alive and still inside a navigation
        // controller.
        if (!self || !self->navigationController())
            return;
        if (auto shell = AppShell::shared())
            self->navigationController()->pushViewController(shell->newCreditWebViewController(*address), true);
    });
}

void PersonCenterController::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex)
{
    // Only button index 0 goes on to log out; any other index closes the alert with no effect.
    if (buttonIndex != 0)
        return;
    Flashpane::show("加载中");
    // The reply captures nothing from the centre, so logout finishes even after it is gone.
    FirstHttpRequest::requestToExitWithCompleteBlock([](OptionalValue result) {
        Flashpane::dismiss();
        if (Values::integerValue(result) != 10000)
            return;
        finishLogout();
    });
}

void PersonCenterController::finishLogout()
{
    // The server has ended the session: the device follows whether or not the centre
    // is still on screen, so that it never believes itself logged in alone.
    auto shell = AppShell::shared();
    // The new root is a navigation controller holding a fresh login screen, which drops every
    // screen of the old session.
    if (shell && shell->window())
        shell->window()->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<LoginViewController>()));
    // These four stored keys are removed whether or not the shell or window exists.
    for (const char* key : { "isLogined", "phoneNumber", "aliName", "aliAccount" })
        MyTool::removeObjectForKey(key);
    // The push alias is reset to "111" only when a shell exists.
    if (shell)
        shell->resetAlias("111");
}
