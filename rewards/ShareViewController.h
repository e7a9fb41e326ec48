#pragma once

#include "platform/ui/TableView.h"
#include "server/WXinShareListAds.h"
#include "support/BaseViewController.h"
#include "support/PagedList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The share-to-earn tab: the share tasks the server offers, one card a section, a page
// at a time. Pulling down loads the first page again and replaces the list; pulling up
// adds the next page. A card opens its task's detail screen.
class ShareViewController : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate {
public:
    using Tasks = std::vector<std::shared_ptr<WXinShareListAds>>;

    ShareViewController();

    void viewDidLoad() override;

    void startToRefresh();
    void headerRereshing();
    void footerRereshing();

    int numberOfSectionsInTableView(platform::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::TableView&, int) override { return 1; }
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 140; }
    double tableViewHeightForHeaderInSection(platform::TableView&, int) override { return 6; }
    double tableViewHeightForFooterInSection(platform::TableView&, int) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    // The index of the last page the list asked for and kept; -1 while it holds no page,
    // so that the next pull asks for the first.
    std::int32_t currentIndex() const { return m_tasks->currentIndex(); }
    const Tasks& dataArray() const { return m_tasks->items(); }
    void setDataArray(Tasks tasks) { m_tasks->setItems(std::move(tasks)); }

private:
    std::shared_ptr<platform::TableView> m_tableView;
    // The cards. A page that did not come leaves the tasks on show alone.
    std::shared_ptr<PagedList<WXinShareListAds>> m_tasks;
};
