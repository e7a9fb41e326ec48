#pragma once

#include "platform/ui/TableView.h"
#include "server/SystemDetailModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <vector>

// "系统消息": the messages the server keeps for the account, fetched on every visit.
// Nothing is kept between visits.
class SystemMessageController : public BaseReturnViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
public:
    static constexpr double rowHeight = 100;
    // How long after an empty answer the list says so.
    static constexpr double emptyNoticeDelay = 0.5;

    void viewDidLoad() override;

    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // Made on first use.
    const std::shared_ptr<platform::TableView>& tableView();
    void setTableView(std::shared_ptr<platform::TableView> tableView) { m_tableView = std::move(tableView); }
    const std::vector<std::shared_ptr<SystemDetailModel>>& dataArray() const { return m_dataArray; }
    void setDataArray(std::vector<std::shared_ptr<SystemDetailModel>> messages) { m_dataArray = std::move(messages); }

    // Says there are no messages. It goes on the key window, so it needs no screen and
    // still shows when the user has already left the list.
    static void mess();

private:
    void didReceive(const std::optional<std::vector<std::shared_ptr<SystemDetailModel>>>& messages);

    std::shared_ptr<platform::TableView> m_tableView;
    std::vector<std::shared_ptr<SystemDetailModel>> m_dataArray;
};
