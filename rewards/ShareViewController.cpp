/*
 * Builds the share-task list screen: a caption strip over a plain table in which each section
 * holds one task card, filled by a PagedList that asks FirstHttpRequest for pages by index.
 * viewDidLoad lays out the views and gives the table to the list, then startToRefresh attaches
 * pull-to-refresh: the header reloads the first page and the footer adds the next one. The table's
 * data-source calls read the list's items. Tapping a card pushes a ShareDetailController that
 * carries the same task object.
 */
#include "rewards/ShareViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardCell.h"
#include "rewards/ShareDetailController.h"
#include "server/FirstHttpRequest.h"

#include <limits>

using namespace platform;

// The list starts at index -1 with no page held. It shows the two given texts when there are no
// tasks or no more pages, and a failed page keeps the cards already shown.
ShareViewController::ShareViewController()
    : m_tasks(std::make_shared<PagedList<WXinShareListAds>>(PagedList<WXinShareListAds>::Settings {
        .emptyIndex = -1,
        .failedPage = FailedPage::LeavesListAlone,
        .emptyText = "暂无分享广告哦",
        .noMoreText = "没有更多了",
        .request = [](std::int32_t index, auto reply) { FirstHttpRequest::getWeiXinShareListWithIndex(index, std::move(reply)); },
    }))
{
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
    // The font grows with screen width: 13 at 375 points wide, about 11.1 at 320.
    caption->setFont(Font::systemFont(13 * W / 375));
    view()->addSubview(caption);

    // The table starts at the caption's bottom (64 + 35 = 99). Its height takes 64, 35 and 49 off
    // the screen height, so a 667-high screen gives 519.
    m_tableView = std::make_shared<TableView>(Rect { 0, caption->frame().maxY(), W, H - 64 - 35 - 49 }, TableViewStyle::Plain);
    auto self = sharedThis<ShareViewController>();
    m_tableView->setDelegate(self);
    m_tableView->setDataSource(self);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    m_tableView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_tableView);
    // The list gets its table before startToRefresh starts the first load.
    m_tasks->setTableView(m_tableView);

    startToRefresh();
}

void ShareViewController::startToRefresh()
{
    // Both refresh blocks hold the screen weakly, so they never keep it alive; a pull after it is
    // gone does nothing.
    RefreshHeader::attach(*m_tableView, [weak = weakThis<ShareViewController>()] {
        if (auto self = weak.lock())
            self->headerRereshing();
    });
    RefreshFooter::attach(*m_tableView, [weak = weakThis<ShareViewController>()] {
        if (auto self = weak.lock())
            self->footerRereshing();
    });
    // Starting the header refresh runs its block, and that first load is what fills the list.
    m_tableView->refreshHeader()->beginRefreshing();
}

void ShareViewController::headerRereshing()
{
    m_tasks->loadFirstPage();
}

void ShareViewController::footerRereshing()
{
    m_tasks->loadNextPage();
}

int ShareViewController::numberOfSectionsInTableView(TableView&)
{
    // There is one section per task, each with one row, so the 6-point section headers space the
    // cards apart.
    return static_cast<int>(m_tasks->items().size());
}

// The smallest positive height: no footer space shows under a card.
double ShareViewController::tableViewHeightForFooterInSection(TableView&, int)
{
    return std::numeric_limits<double>::min();
}

std::shared_ptr<TableViewCell> ShareViewController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Cells are reused under the identifier "cell"; a new one is made only when none is free.
    auto cell = std::dynamic_pointer_cast<RewardCell>(tableView.dequeueReusableCell("cell"));
    if (!cell)
        cell = std::make_shared<RewardCell>(TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto section = static_cast<std::size_t>(indexPath.section);
    // A section outside the items gets a bare cell instead of an out-of-bounds read.
    if (indexPath.section < 0 || section >= m_tasks->items().size())
        return cell;
    const auto& task = *m_tasks->items()[section];
    cell->customImgView()->setImageWithURL(Values::shownText(task.adBannerUrl()));
    cell->detailLabe()->setText(Values::shownText(task.content()));
    // The reward is shown with two decimals, so 1.5 shows as "+1.50元".
    cell->moneyLabel()->setText("+" + Values::format("%.2f", task.reward()) + "元");
    return cell;
}

void ShareViewController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto section = static_cast<std::size_t>(indexPath.section);
    auto* navigation = navigationController();
    // Nothing is pushed for an out-of-range section or when the screen has no navigation
    // controller.
    if (indexPath.section < 0 || section >= m_tasks->items().size() || !navigation)
        return;
    auto detail = std::make_shared<ShareDetailController>();
    detail->setAds(m_tasks->items()[section]);
    navigation->pushViewController(detail, true);
}
