/*
 * Shows the account's payout records in a table and opens a record's detail on tap. viewDidLoad
 * makes this controller the table's delegate and data source, then asks the server for the records
 * once. A reply goes to didReceiveRecords, which stores the records and reloads the table. A
 * failure shows the network error instead. Rows are read through recordAt, which checks bounds,
 * and a selected row pushes a ResultDetailController with its record.
 */
#include "rewards/ExchangeResultController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "rewards/ExchangeCell.h"
#include "rewards/ResultDetailController.h"
#include "rewards/WithdrawalState.h"
#include "server/FirstHttpRequest.h"
#include "server/RequestDelivery.h"
#include "support/Flashpane.h"
#include "support/Toast.h"

using namespace platform;

void ExchangeResultController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("提现结果");
    Rect screen = Screen::mainBounds();
    // The table starts below the 64-point bar and reaches the screen's bottom.
    m_tableView = std::make_shared<TableView>(Rect { 0, 64, screen.width(), screen.height() - 64 }, TableViewStyle::Plain);
    auto controller = sharedThis<ExchangeResultController>();
    m_tableView->setDelegate(controller);
    m_tableView->setDataSource(controller);
    // No separator lines below the last record; the others run the full width.
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->setRowHeight(ExchangeCell::rowHeight);
    m_tableView->setSeparatorInset({ 0, 0, 0, 0 });
    view()->addSubview(m_tableView);

    // Both callbacks hold the screen weakly. A reply that comes after the screen is gone is
    // dropped.
    FirstHttpRequest::getExchangeResultWithCompleteBlock(
        [weak = weakThis<ExchangeResultController>()](std::vector<std::shared_ptr<ExchangeResultModel>> records) {
            if (auto self = weak.lock())
                self->didReceiveRecords(std::move(records));
        },
        [weak = weakThis<ExchangeResultController>()] {
            // An empty table alone would read as "no payouts".
            if (weak.lock())
                Flashpane::showError(RequestDelivery::networkErrorText);
        });
}

void ExchangeResultController::didReceiveRecords(std::vector<std::shared_ptr<ExchangeResultModel>> records)
{
    m_dataArray = std::move(records);
    m_tableView->reloadData();
    // The toast explains an empty table that came back without error.
    if (m_dataArray.empty())
        Toast::shareInstance()->showToast("您暂无提现哦");
}

std::shared_ptr<ExchangeResultModel> ExchangeResultController::recordAt(const IndexPath& indexPath) const
{
    // Out-of-range rows give null; with 3 records, row 3 or row -1 returns nullptr.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_dataArray.size())
        return nullptr;
    return m_dataArray[static_cast<std::size_t>(indexPath.row)];
}

int ExchangeResultController::tableViewNumberOfRowsInSection(TableView&, int) { return static_cast<int>(m_dataArray.size()); }

double ExchangeResultController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return ExchangeCell::rowHeight; }

std::shared_ptr<TableViewCell> ExchangeResultController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // A cell of another type casts to null and is replaced with a new ExchangeCell.
    auto cell = std::dynamic_pointer_cast<ExchangeCell>(tableView.dequeueReusableCell("cell"));
    if (!cell) {
        cell = std::make_shared<ExchangeCell>(TableViewCellStyle::Default, "cell");
        // Only new cells need the inset; a reused cell already has it.
        cell->setSeparatorInset(EdgeInsets { 0, 0, 0, 0 });
    }
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    auto record = recordAt(indexPath);
    // Every label is set for every row: a reused cell keeps nothing of its last record.
    cell->nameLabel()->setText(record ? Values::shownText(record->itemTitle()) : std::string());
    // WithdrawalState::rowText turns the record's state into the row's text.
    cell->resultLabel()->setText(record ? WithdrawalState::rowText(record->state()) : std::string());
    cell->timeLabel()->setText(record ? Values::shownText(record->time()) : std::string());
    return cell;
}

void ExchangeResultController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto record = recordAt(indexPath);
    // A row without a record opens nothing.
    if (!record)
        return;
    auto detail = std::make_shared<ResultDetailController>();
    detail->setModel(record);
    // Outside a navigation controller the detail is built but never shown.
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
