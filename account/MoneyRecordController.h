#pragma once

#include "platform/ui/TableView.h"
#include "server/MoneyRecord.h"
#include "support/BaseReturnViewController.h"
#include "support/PagedListState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// "礼金记录": the account's points records, a page at a time. Every appearance starts
// again from the first page; pulling up at the end of the list asks for the next one.
class MoneyRecordController : public BaseReturnViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void startToRefresh();
    void headerRereshing();
    void footerRereshing();

    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    // The index of the last page asked for; the first page is 0.
    std::int32_t currentIndex() const { return m_paging.currentIndex(); }
    const std::vector<std::shared_ptr<MoneyRecord>>& dataArray() const { return m_dataArray; }
    void setDataArray(std::vector<std::shared_ptr<MoneyRecord>> records) { m_dataArray = std::move(records); }

private:
    using Records = std::optional<std::vector<std::shared_ptr<MoneyRecord>>>;
    void didReceiveFirstPage(const PagedListState::Ticket& page, const Records& records);
    void didReceiveNextPage(const PagedListState::Ticket& page, const Records& records);

    std::shared_ptr<platform::TableView> m_tableView;
    std::vector<std::shared_ptr<MoneyRecord>> m_dataArray;
    PagedListState m_paging { 0 };
};
