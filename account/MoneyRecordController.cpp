#include "account/MoneyRecordController.h"

#include "account/MoneyCell.h"
#include "account/MonenTopView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "server/FirstHttpRequest.h"
#include "support/Flashpane.h"
#include "support/Toast.h"

using namespace platform;

void MoneyRecordController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("礼金记录");
    m_dataArray.clear();
    Rect screen = Screen::mainBounds();
    view()->addSubview(std::make_shared<MonenTopView>(Rect { 0, 64, screen.width(), 50 }));

    m_tableView = std::make_shared<TableView>(Rect { 0, 114, screen.width(), screen.height() - 114 }, TableViewStyle::Plain);
    auto self = sharedThis<MoneyRecordController>();
    m_tableView->setDelegate(self);
    m_tableView->setDataSource(self);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    view()->addSubview(m_tableView);
}

void MoneyRecordController::viewWillAppear(bool animated)
{
    BaseReturnViewController::viewWillAppear(animated);
    startToRefresh();
}

void MoneyRecordController::startToRefresh()
{
    RefreshHeader::attach(*m_tableView, [weak = weakThis<MoneyRecordController>()] {
        if (auto self = weak.lock())
            self->headerRereshing();
    });
    RefreshFooter::attach(*m_tableView, [weak = weakThis<MoneyRecordController>()] {
        if (auto self = weak.lock())
            self->footerRereshing();
    });
    m_tableView->refreshHeader()->beginRefreshing();
}

void MoneyRecordController::headerRereshing()
{
    Flashpane::show("加载中");
    auto page = m_paging.startFirstPage();
    FirstHttpRequest::getLijinRecordWithIndex(page.index, [weak = weakThis<MoneyRecordController>(), page](FirstHttpRequest::List<MoneyRecord> records) {
        auto self = weak.lock();
        if (!self) {
            // The spinner was this screen's; nothing else will take it away.
            Flashpane::dismiss();
            return;
        }
        self->didReceiveFirstPage(page, records);
    });
}

void MoneyRecordController::didReceiveFirstPage(const PagedListState::Ticket& page, const Records& records)
{
    // A newer refresh is on its way and will replace the list (and the spinner).
    if (!m_paging.acceptFirstPage(page))
        return;
    m_dataArray.clear();
    if (records)
        m_dataArray = *records;
    m_tableView->reloadData();
    m_tableView->refreshHeader()->endRefreshing();
    Flashpane::dismiss();
    if (m_dataArray.empty())
        Toast::shareInstance()->showToast("暂无礼金记录");
}

void MoneyRecordController::footerRereshing()
{
    // Until the first page has come the pull is let go without asking.
    auto page = m_paging.startNextPage();
    if (!page) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    FirstHttpRequest::getLijinRecordWithIndex(page->index, [weak = weakThis<MoneyRecordController>(), page = *page](FirstHttpRequest::List<MoneyRecord> records) {
        if (auto self = weak.lock())
            self->didReceiveNextPage(page, records);
    });
}

void MoneyRecordController::didReceiveNextPage(const PagedListState::Ticket& page, const Records& records)
{
    // A page asked for before the latest refresh is dropped; one that did not come is
    // asked for again by the next pull.
    if (!m_paging.acceptNextPage(page, records.has_value())) {
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    if (records)
        m_dataArray.insert(m_dataArray.end(), records->begin(), records->end());
    m_tableView->reloadData();
    m_tableView->refreshFooter()->endRefreshing();
    if (!records || records->empty())
        Toast::shareInstance()->showToast("没有更多的记录了");
}

int MoneyRecordController::tableViewNumberOfRowsInSection(TableView&, int) { return static_cast<int>(m_dataArray.size()); }

double MoneyRecordController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return MoneyCell::rowHeight; }

std::shared_ptr<TableViewCell> MoneyRecordController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<MoneyCell>(tableView.dequeueReusableCell("cell"));
    if (!cell) {
        cell = std::make_shared<MoneyCell>(TableViewCellStyle::Default, "cell");
        cell->setSeparatorInset(EdgeInsets { 0, 0, 0, 0 });
    }
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row < m_dataArray.size()) {
        const auto& record = *m_dataArray[row];
        cell->taskLabel()->setText(Values::shownText(record.title()));
        cell->numLabel()->setText(Values::format("%.2f元", record.lijin()));
        // "yyyy-MM-dd HH:mm:ss" shows as "MM-dd HH:mm".
        cell->timeLabel()->setText(Text::substring(Values::shownText(record.time()), 5, 11));
    }
    return cell;
}
