#include "rewards/ShareViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardCell.h"
#include "rewards/ShareDetailController.h"
#include "server/FirstHttpRequest.h"
#include "support/Flashpane.h"
#include "support/Toast.h"

#include <limits>

using namespace platform;

void ShareViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    auto caption = std::make_shared<Label>(Rect { 17, 64, W - 30, 35 });
    caption->setText("分享就能赚钱 被查看越多赚越多");
    caption->setTextAlignment(TextAlignment::Center);
    caption->setNumberOfLines(0);
    caption->setBackgroundColor(Color::white());
    caption->setTextColor(Color::rgb(90, 90, 90));
    caption->setFont(Font::systemFont(13 * W / 375));
    view()->addSubview(caption);

    m_tableView = std::make_shared<TableView>(Rect { 0, caption->frame().maxY(), W, H - 64 - 35 - 49 }, TableViewStyle::Plain);
    auto self = sharedThis<ShareViewController>();
    m_tableView->setDelegate(self);
    m_tableView->setDataSource(self);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    m_tableView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_tableView);

    startToRefresh();
}

void ShareViewController::startToRefresh()
{
    RefreshHeader::attach(*m_tableView, [weak = weakThis<ShareViewController>()] {
        if (auto self = weak.lock())
            self->headerRereshing();
    });
    RefreshFooter::attach(*m_tableView, [weak = weakThis<ShareViewController>()] {
        if (auto self = weak.lock())
            self->footerRereshing();
    });
    m_tableView->refreshHeader()->beginRefreshing();
}

void ShareViewController::headerRereshing()
{
    Flashpane::show("加载中");
    auto request = m_paging.startFirstPage();
    FirstHttpRequest::getWeiXinShareListWithIndex(request.index, [weak = weakThis<ShareViewController>(), request](FirstHttpRequest::List<WXinShareListAds> page) {
        auto self = weak.lock();
        if (!self) {
            // The spinner was this screen's; nothing else will take it away. A failed
            // request has put its network text in the spinner's place: that one stays.
            if (page)
                Flashpane::dismiss();
            return;
        }
        self->didReceiveFirstPage(request, page);
    });
}

void ShareViewController::didReceiveFirstPage(const PagedListState::Ticket& request, const Page& page)
{
    // A newer refresh is on its way and will replace the list (and the spinner).
    if (!m_paging.acceptFirstPage(request))
        return;
    m_tableView->refreshHeader()->endRefreshing();
    if (!page) {
        // The request has shown that the network failed, in the spinner's place; the
        // tasks on show stay, and so does the page the list has come to.
        m_paging.restoreIndex(request);
        return;
    }
    Flashpane::dismiss();
    m_dataArray = *page;
    m_tableView->reloadData();
    if (m_dataArray.empty())
        Toast::shareInstance()->showToast("暂无分享广告哦");
}

void ShareViewController::footerRereshing()
{
    // Until the first page has come the pull is let go without asking.
    auto request = m_paging.startNextPage();
    if (!request) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    FirstHttpRequest::getWeiXinShareListWithIndex(request->index, [weak = weakThis<ShareViewController>(), request = *request](FirstHttpRequest::List<WXinShareListAds> page) {
        if (auto self = weak.lock())
            self->didReceiveNextPage(request, page);
    });
}

void ShareViewController::didReceiveNextPage(const PagedListState::Ticket& request, const Page& page)
{
    m_tableView->refreshFooter()->endRefreshing();
    // A page asked for before the latest refresh would land after the wrong tasks. One
    // that did not come (the request has shown that the network failed) is asked for
    // again by the next pull rather than skipped.
    if (!m_paging.acceptNextPage(request, page.has_value()) || !page)
        return;
    // An empty page leaves the index where it is: the next pull asks for the one after.
    m_dataArray.insert(m_dataArray.end(), page->begin(), page->end());
    m_tableView->reloadData();
    if (page->empty())
        Toast::shareInstance()->showToast("没有更多了");
}

int ShareViewController::numberOfSectionsInTableView(TableView&)
{
    return static_cast<int>(m_dataArray.size());
}

// The smallest positive height: no footer space shows under a card.
double ShareViewController::tableViewHeightForFooterInSection(TableView&, int)
{
    return std::numeric_limits<double>::min();
}

std::shared_ptr<TableViewCell> ShareViewController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RewardCell>(tableView.dequeueReusableCell("cell"));
    if (!cell)
        cell = std::make_shared<RewardCell>(TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto section = static_cast<std::size_t>(indexPath.section);
    if (indexPath.section < 0 || section >= m_dataArray.size())
        return cell;
    const auto& task = *m_dataArray[section];
    cell->customImgView()->setImageWithURL(Values::shownText(task.adBannerUrl()));
    cell->detailLabe()->setText(Values::shownText(task.content()));
    cell->moneyLabel()->setText("+" + Values::format("%.2f", task.reward()) + "元");
    return cell;
}

void ShareViewController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto section = static_cast<std::size_t>(indexPath.section);
    auto* navigation = navigationController();
    if (indexPath.section < 0 || section >= m_dataArray.size() || !navigation)
        return;
    auto detail = std::make_shared<ShareDetailController>();
    detail->setAds(m_dataArray[section]);
    navigation->pushViewController(detail, true);
}
