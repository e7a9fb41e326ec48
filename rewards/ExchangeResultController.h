#pragma once

#include "platform/ui/TableView.h"
#include "server/ExchangeResultModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <vector>

// The payout records "提现结果": the account's payout requests with their processing
// state; a row opens the record's detail. The records are asked for once, when the
// screen is made.
class ExchangeResultController : public BaseReturnViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
public:
    void viewDidLoad() override;

    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    // The records in the server's order.
    const std::vector<std::shared_ptr<ExchangeResultModel>>& dataArray() const { return m_dataArray; }

private:
    void didReceiveRecords(std::vector<std::shared_ptr<ExchangeResultModel>> records);
    std::shared_ptr<ExchangeResultModel> recordAt(const platform::IndexPath&) const;

    std::shared_ptr<platform::TableView> m_tableView;
    std::vector<std::shared_ptr<ExchangeResultModel>> m_dataArray;
};
