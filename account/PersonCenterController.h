#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <string>
#include <vector>

class LoginInfo;

// "个人中心": the archived account summary at a glance, the six entries of the account
// and the logout. The profit tab pushes a new one for every visit.
class PersonCenterController : public BaseReturnViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::AlertViewDelegate {
public:
    void viewDidLoad() override;
    // The summary may have changed while another screen was on top (a profile submit).
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(platform::TableView&) override;
    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // The logout question: index 0 is "确定".
    void alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex) override;

    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    // None when nothing is archived.
    const std::shared_ptr<LoginInfo>& personInfo() const { return m_personInfo; }

    const std::vector<std::string>& textArray() const { return m_textArray; }
    void setTextArray(std::vector<std::string> texts) { m_textArray = std::move(texts); }
    const std::vector<std::string>& imgArray() const { return m_imgArray; }
    void setImgArray(std::vector<std::string> names) { m_imgArray = std::move(names); }

    const std::string& currentMoney() const { return m_currentMoney; }
    void setCurrentMoney(std::string text) { m_currentMoney = std::move(text); }
    const std::string& friendCount() const { return m_friendCount; }
    void setFriendCount(std::string text) { m_friendCount = std::move(text); }
    const std::string& todayMoney() const { return m_todayMoney; }
    void setTodayMoney(std::string text) { m_todayMoney = std::move(text); }

    // The address of the points mall's exchange-record page.
    static std::string exchangeRecordAddress();

private:
    void openExchangeRecords();
    // Finishes a logout the server agreed to. It needs nothing of this screen, which
    // may already be gone when the answer comes.
    static void finishLogout();

    std::shared_ptr<platform::TableView> m_tableView;
    std::shared_ptr<LoginInfo> m_personInfo;
    std::vector<std::string> m_textArray;
    std::vector<std::string> m_imgArray;
    std::string m_currentMoney;
    std::string m_friendCount;
    std::string m_todayMoney;
};
