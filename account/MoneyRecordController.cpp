/*
 * Shows the points records in a paged table under a caption bar. Pages come from the server
 * through a PagedList that is given the table view. A pull-down reloads from the first page and a
 * pull-up asks for the next. Both refresh controls are attached, and a header refresh started,
 * each time the screen appears.
 */
#include "account/MoneyRecordController.h"

#include "account/MoneyCell.h"
#include "account/MonenTopView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "server/FirstHttpRequest.h"

using namespace platform;

// Paging starts at index 0. A failed page is treated as empty, so it shows the empty or no-more
// text instead of an error.
MoneyRecordController::MoneyRecordController()
    : m_records(std::make_shared<PagedList<MoneyRecord>>(PagedList<MoneyRecord>::Settings {
        .emptyIndex = 0,
        .failedPage = FailedPage::CountsAsEmpty,
        .emptyText = "暂无礼金记录",
        .noMoreText = "没有更多的记录了",
        .request = [](std::int32_t index, auto reply) { FirstHttpRequest::getLijinRecordWithIndex(index, std::move(reply)); },
    }))
{
}

void MoneyRecordController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("礼金记录");
    // Starts with no rows, so the table shows nothing until the first page replies.
    m_records->setItems({});
    Rect screen = Screen::mainBounds();
    // The caption bar sits at y 64 and is 50 tall; the table starts at 114, just below it.
    view()->addSubview(std::make_shared<MonenTopView>(Rect { 0, 64, screen.width(), 50 }));

    m_tableView = std::make_shared<TableView>(Rect { 0, 114, screen.width(), screen.height() - 114 }, TableViewStyle::Plain);
    // The controller acts as both delegate and data source through a shared pointer to itself.
    auto self = sharedThis<MoneyRecordController>();
    m_tableView->setDelegate(self);
    m_tableView->setDataSource(self);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    view()->addSubview(m_tableView);
    // After this the paged list drives reloads of the table as pages arrive.
    m_records->setTableView(m_tableView);
}

void MoneyRecordController::viewWillAppear(bool animated)
{
    BaseReturnViewController::viewWillAppear(animated);
    startToRefresh();
}

void MoneyRecordController::startToRefresh()
{
    // Weak captures keep the refresh blocks from holding the controller alive; once it is gone a
    // pull does nothing.
    RefreshHeader::attach(*m_tableView, [weak = weakThis<MoneyRecordController>()] {
        if (auto self = weak.lock())
            self->headerRereshing();
    });
    RefreshFooter::attach(*m_tableView, [weak = weakThis<MoneyRecordController>()] {
        if (auto self = weak.lock())
            self->footerRereshing();
    });
    // Starting the header refresh runs headerRereshing, which reloads from page 0 on every
    // appearance.
    m_tableView->refreshHeader()->beginRefreshing();
}

void MoneyRecordController::headerRereshing()
{
    m_records->loadFirstPage();
}

void MoneyRecordController::footerRereshing()
{
    m_records->loadNextPage();
}

int MoneyRecordController::tableViewNumberOfRowsInSection(TableView&, int) { return static_cast<int>(m_records->items().size()); }

double MoneyRecordController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return MoneyCell::rowHeight; }

std::shared_ptr<TableViewCell> MoneyRecordController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // A reused cell of another class casts to null and a new MoneyCell is made.
    auto cell = std::dynamic_pointer_cast<MoneyCell>(tableView.dequeueReusableCell("cell"));
    if (!cell) {
        cell = std::make_shared<MoneyCell>(TableViewCellStyle::Default, "cell");
        cell->setSeparatorInset(EdgeInsets { 0, 0, 0, 0 });
    }
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the current items leaves the cell as dequeued, so any old text on it stays.
    if (row < m_records->items().size()) {
        const auto& record = *m_records->items()[row];
        cell->taskLabel()->setText(Values::shownText(record.title()));
        // Example: an amount of 12.5 shows as "12.50元".
        cell->numLabel()->setText(Values::format("%.2f元", record.lijin()));
        // "yyyy-MM-dd HH:mm:ss" shows as "MM-dd HH:mm".
        cell->timeLabel()->setText(Text::substring(Values::shownText(record.time()), 5, 11));
    }
    return cell;
}
