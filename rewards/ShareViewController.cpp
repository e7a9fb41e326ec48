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

std::weak_ptr<ShareViewController> ShareViewController::weakSelf()
{
    return std::static_pointer_cast<ShareViewController>(sharedController());
}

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
    auto self = weakSelf().lock();
    m_tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    m_tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    m_tableView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_tableView);

    startToRefresh();
}

void ShareViewController::startToRefresh()
{
    RefreshHeader::attach(*m_tableView, [weak = weakSelf()] {
        if (auto self = weak.lock())
            self->headerRereshing();
    });
    RefreshFooter::attach(*m_tableView, [weak = weakSelf()] {
        if (auto self = weak.lock())
            self->footerRereshing();
    });
    m_tableView->refreshHeader()->beginRefreshing();
}

void ShareViewController::headerRereshing()
{
    Flashpane::show("加载中");
    std::int32_t indexBefore = m_currentIndex;
    m_currentIndex = 0;
    m_firstPagePending = true;
    auto generation = ++m_listGeneration;
    FirstHttpRequest::getWeiXinShareListWithIndex(0, [weak = weakSelf(), generation, indexBefore](FirstHttpRequest::List<WXinShareListAds> page) {
        auto self = weak.lock();
        if (!self) {
            // The spinner was this screen's; nothing else will take it away. A failed
            // request has put its network text in the spinner's place: that one stays.
            if (page)
                Flashpane::dismiss();
            return;
        }
        self->didReceiveFirstPage(generation, indexBefore, page);
    });
}

void ShareViewController::didReceiveFirstPage(std::uint64_t generation, std::int32_t indexBefore, const Page& page)
{
    // A newer refresh is on its way and will replace the list (and the spinner).
    if (generation != m_listGeneration)
        return;
    m_firstPagePending = false;
    m_tableView->refreshHeader()->endRefreshing();
    if (!page) {
        // The request has shown that the network failed, in the spinner's place; the
        // tasks on show stay, and so does the page the list has come to.
        m_currentIndex = indexBefore;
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
    // The next page follows the first one; until that has come there is nothing to
    // follow, and the pull is let go without asking.
    if (m_firstPagePending) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    auto index = ++m_currentIndex;
    auto generation = m_listGeneration;
    FirstHttpRequest::getWeiXinShareListWithIndex(index, [weak = weakSelf(), generation, index](FirstHttpRequest::List<WXinShareListAds> page) {
        if (auto self = weak.lock())
            self->didReceiveNextPage(generation, index, page);
    });
}

void ShareViewController::didReceiveNextPage(std::uint64_t generation, std::int32_t index, const Page& page)
{
    m_tableView->refreshFooter()->endRefreshing();
    // The list started again from the first page since this was asked for: these
    // tasks would land after the wrong ones.
    if (generation != m_listGeneration)
        return;
    if (!page) {
        // The request has shown that the network failed. The page did not come, so the
        // next pull asks for it again rather than skipping it.
        if (m_currentIndex == index)
            m_currentIndex = index - 1;
        return;
    }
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
