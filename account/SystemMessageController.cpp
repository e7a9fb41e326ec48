/*
 * Shows the server's system messages as a list. viewDidLoad sends the request, and didReceive
 * appends each answer to m_dataArray and reloads the table, which is made on first use. The
 * data-source methods read that array row by row. Selecting a row pushes a SystemDetailController
 * with that row's model. The request callback holds the controller only weakly, so an answer that
 * arrives after the screen is gone is dropped.
 */
#include "account/SystemMessageController.h"

#include "account/MessageListCell.h"
#include "account/SystemDetailController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "server/FirstHttpRequest.h"
#include "support/Toast.h"

using namespace platform;

void SystemMessageController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("系统消息");
    m_dataArray.clear();
    auto weak = weakThis<SystemMessageController>();
    // The answer may be absent when the request fails; didReceive treats that the same as an empty
    // list.
    FirstHttpRequest::getSystemMessageCompleteBlock([weak](FirstHttpRequest::List<SystemDetailModel> messages) {
        if (auto self = weak.lock())
            self->didReceive(messages);
    });
    // This first call to tableView() creates the table, with this controller as both its data
    // source and its delegate.
    view()->addSubview(tableView());
    tableView()->setSeparatorInset({ 0, 0, 0, 0 });
}

const std::shared_ptr<TableView>& SystemMessageController::tableView()
{
    if (!m_tableView) {
        Rect screen = Screen::mainBounds();
        // The frame starts below the 64-point top bar and fills the rest of the screen, as the
        // detail page's scroll view does.
        m_tableView = std::make_shared<TableView>(Rect { 0, 64, screen.width(), screen.height() - 64 }, TableViewStyle::Plain);
        auto self = sharedThis<SystemMessageController>();
        m_tableView->setDataSource(self);
        m_tableView->setDelegate(self);
        m_tableView->setTableFooterView(std::make_shared<View>());
    }
    return m_tableView;
}

void SystemMessageController::didReceive(const std::optional<std::vector<std::shared_ptr<SystemDetailModel>>>& messages)
{
    // A missing or empty answer changes nothing, and a non-empty one is appended after what is
    // already held, not put in its place.
    if (messages && !messages->empty()) {
        m_dataArray.insert(m_dataArray.end(), messages->begin(), messages->end());
        tableView()->reloadData();
    }
    // The notice depends on the whole array, so a failed answer stays silent when rows are already
    // shown. The lambda captures nothing, so after the 0.5-second delay it runs even if the screen
    // has closed.
    if (m_dataArray.empty())
        dispatchAfter(emptyNoticeDelay, [] { mess(); });
}

void SystemMessageController::mess()
{
    Toast::shareInstance()->showToast("暂无消息");
}

int SystemMessageController::tableViewNumberOfRowsInSection(TableView&, int) { return static_cast<int>(m_dataArray.size()); }

double SystemMessageController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return rowHeight; }

std::shared_ptr<TableViewCell> SystemMessageController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Cells are reused under "cell". A reused cell of another class casts to null, and a fresh
    // MessageListCell is made instead.
    auto cell = std::dynamic_pointer_cast<MessageListCell>(tableView.dequeueReusableCell("cell"));
    if (!cell) {
        cell = std::make_shared<MessageListCell>(TableViewCellStyle::Default, "cell");
        cell->setSeparatorInset(EdgeInsets { 0, 0, 0, 0 });
    }
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the array returns the cell unfilled rather than reading past the end.
    if (row < m_dataArray.size()) {
        const auto& message = *m_dataArray[row];
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->titleLabel()->setText(Values::shownText(message.title()));
        cell->timeLabel()->setText(Values::shownText(message.time()));
        cell->detailLabel()->setText(Values::shownText(message.content()));
    }
    return cell;
}

void SystemMessageController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row out of range, or a screen that is not on a navigation stack, ignores the tap.
    if (row >= m_dataArray.size() || !navigationController())
        return;
    auto detail = std::make_shared<SystemDetailController>();
    // The detail page shares the same model object that the list row shows.
    detail->setModel(m_dataArray[row]);
    navigationController()->pushViewController(detail, true);
}
