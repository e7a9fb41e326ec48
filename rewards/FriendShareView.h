#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

// A panel of share targets over a grey backdrop: WeChat, Moments, QQ, QZone and the QR
// picture. A tap on the backdrop closes it. Nothing in the app shows it; the friends
// page starts the profit tab's platform picker instead.
class FriendShareView : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static constexpr int rowCount = 5;
    static constexpr double rowHeight = 50;

    static std::shared_ptr<FriendShareView> initWithFriendShareView();

    // Hides the QR picture if it is up and tells `shareHidden`.
    void hideShareView();

    // Rows 0 to 3: the platform's row index.
    using ShareBlock = std::function<void(int row)>;
    void setShareBlock(ShareBlock block) { m_shareBlock = std::move(block); }
    void setShareHidden(std::function<void()> callback) { m_shareHidden = std::move(callback); }

    const std::shared_ptr<platform::View>& backdrop() const { return m_backdrop; }
    const std::shared_ptr<platform::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<platform::ImageView>& qrView() const { return m_qrView; }

    int tableViewNumberOfRowsInSection(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

private:
    void build();

    std::shared_ptr<platform::View> m_backdrop;
    std::shared_ptr<platform::TableView> m_tableView;
    std::shared_ptr<platform::ImageView> m_qrView;
    ShareBlock m_shareBlock;
    std::function<void()> m_shareHidden;
};
