/*
 * Builds a full-screen share overlay: a translucent grey backdrop that reports closing on tap, a
 * centred table of five share targets, and a QR picture in the same place, kept hidden. The view
 * is its table's data source and delegate. Rows 0 to 3 go out through the share block, and the
 * last row uncovers the QR picture instead.
 */
#include "rewards/FriendShareView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "rewards/FriendShareTableCell.h"

using namespace platform;

namespace {

struct FriendShareTarget {
    const char* title;
    const char* icon;
};

// Row order of the table; sized by rowCount so the list and the row count stay the same length,
// and selection treats the last entry as the QR row.
const FriendShareTarget friendShareTargets[FriendShareView::rowCount] = {
    { "微信", "icon_share_wechat" },
    { "朋友圈", "icon_share_circle" },
    { "QQ", "icon_share_qq" },
    { "QQ空间", "icon_share_qqzone" },
    { "二维码", "icon_share_qrcode" },
};

}

std::shared_ptr<FriendShareView> FriendShareView::initWithFriendShareView()
{
    auto view = std::make_shared<FriendShareView>();
    // The frame comes first because build reads bounds for the backdrop and for centring the
    // panel.
    view->setFrame(Screen::mainBounds());
    view->build();
    return view;
}

void FriendShareView::build()
{
    // The backdrop gesture, the data source and the delegate get a weak handle, so the overlay's
    // own children do not keep it alive.
    auto weak = weakThis<FriendShareView>();
    Rect area = bounds();

    m_backdrop = std::make_shared<View>(area);
    m_backdrop->setBackgroundColor(Color::grayColor());
    m_backdrop->setAlpha(0.4);
    m_backdrop->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->hideShareView();
    }));
    addSubview(m_backdrop);

    // 250 equals rowCount times rowHeight, so every row fits with scrolling off; on a 375 by 667
    // screen the panel starts at 62.5, 208.5.
    Rect panel { area.midX() - 125, area.midY() - 125, 250, 250 };
    m_tableView = std::make_shared<TableView>(panel);
    m_tableView->setScrollEnabled(false);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->registerClass<FriendShareTableCell>(FriendShareTableCell::reuseIdentifier);
    m_tableView->setDataSource(weak);
    m_tableView->setDelegate(weak);
    addSubview(m_tableView);

    // Same frame as the table and added after it, so once shown it covers the list exactly.
    m_qrView = std::make_shared<ImageView>(panel);
    m_qrView->setImage(Image::named("iv_qrcodeee@2x"));
    m_qrView->setHidden(true);
    addSubview(m_qrView);
    m_tableView->reloadData();
}

void FriendShareView::hideShareView()
{
    if (m_qrView && !m_qrView->isHidden())
        m_qrView->setHidden(true);
    // The callback is copied before it is called, so a handler that replaces it does not destroy
    // the running function.
    if (auto callback = m_shareHidden)
        callback();
}

int FriendShareView::tableViewNumberOfRowsInSection(TableView&, int)
{
    return rowCount;
}

std::shared_ptr<TableViewCell> FriendShareView::tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<FriendShareTableCell>(table.dequeueReusableCell(FriendShareTableCell::reuseIdentifier, indexPath));
    if (indexPath.row >= 0 && indexPath.row < rowCount) {
        cell->iconView()->setImage(Image::named(friendShareTargets[indexPath.row].icon));
        cell->titleLabel()->setText(friendShareTargets[indexPath.row].title);
    }
    return cell;
}

double FriendShareView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&)
{
    return rowHeight;
}

void FriendShareView::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // The QR row neither calls the share block nor closes the overlay; the picture stays until the
    // backdrop is tapped.
    if (indexPath.row == rowCount - 1) {
        m_qrView->setHidden(false);
        bringSubviewToFront(m_qrView.get());
        return;
    }
    if (auto block = m_shareBlock)
        block(indexPath.row);
}
