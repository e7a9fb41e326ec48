#pragma once

#include "platform/ui/TableView.h"
#include "server/MoneyRecord.h"
#include "support/BaseReturnViewController.h"
#include "support/PagedList.h"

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
    MoneyRecordController();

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
    std::int32_t currentIndex() const { return m_records->currentIndex(); }
    const std::vector<std::shared_ptr<MoneyRecord>>& dataArray() const { return m_records->items(); }
    void setDataArray(std::vector<std::shared_ptr<MoneyRecord>> records) { m_records->setItems(std::move(records)); }

private:
    std::shared_ptr<platform::TableView> m_tableView;
    // The rows. A page that did not come counts as an empty one.
    std::shared_ptr<PagedList<MoneyRecord>> m_records;
};
