#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>
#include <vector>

// "常见问题": the fixed questions, each a section header that opens and closes its
// answer below it. Any number may be open at once.
class ProblemController : public BaseReturnViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate {
public:
    static constexpr int answerLabelTag = 8;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(platform::TableView&, int section) override;
    std::shared_ptr<platform::View> tableViewViewForHeaderInSection(platform::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // Opens or closes the section named by the button's tag.
    void click(platform::Button& sender);

    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    const std::vector<std::string>& titleArray() const { return m_titleArray; }
    const std::vector<std::string>& contentArray() const { return m_contentArray; }
    bool isOpen(int section) const;

private:
    double questionHeight(int section) const;
    double answerHeight(int section) const;

    std::shared_ptr<platform::TableView> m_tableView;
    std::vector<std::string> m_titleArray;
    std::vector<std::string> m_contentArray;
    std::vector<bool> m_flag;
};
