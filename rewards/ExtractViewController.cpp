/*
 * Lists the items the balance can be paid out as, in a collection view, and opens an item's detail
 * on tap. viewDidLoad shows a spinner, asks for the goods, then builds the collection view with
 * this controller as delegate and data source. A reply goes to didReceiveGoods, which stores the
 * items, reloads and shows a toast when the list is empty. Tiles read items through itemAt, and a
 * selected tile pushes a DetailCommodityController with its item.
 */
#include "rewards/ExtractViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "rewards/DetailCommodityController.h"
#include "rewards/ExtractCollectionViewCell.h"
#include "server/FirstHttpRequest.h"
#include "server/RequestDelivery.h"
#include "support/Flashpane.h"
#include "support/Toast.h"
#include "support/WallCollectionViewLayout.h"

using namespace platform;

void ExtractViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("商品列表");
    // Touches pass the spinner, so the back button works while the list loads.
    Flashpane::showInteraction("加载中", true);
    FirstHttpRequest::getGoodsWithCompleteBlock(
        [weak = weakThis<ExtractViewController>()](std::vector<std::shared_ptr<extractModel>> items) {
            // The spinner is dismissed before the weak check, so it goes even when the screen has
            // closed.
            Flashpane::dismiss();
            if (auto self = weak.lock())
                self->didReceiveGoods(std::move(items));
        },
        [] {
            // The spinner is on the window: it must go whether or not the list is still there.
            Flashpane::showError(RequestDelivery::networkErrorText);
        });

    Rect screen = Screen::mainBounds();
    // The list ends at the bottom of the screen, so every tile can be scrolled into sight.
    m_collectionView = std::make_shared<CollectionView>(Rect { 0, 64, screen.width(), screen.height() - 64 }, std::make_shared<WallCollectionViewLayout>());
    m_collectionView->setBackgroundColor(Color::rgb(240, 240, 240));
    auto self = sharedThis<ExtractViewController>();
    m_collectionView->setDelegate(self);
    m_collectionView->setDataSource(self);
    // Registering the cell class lets dequeue build tiles with this identifier.
    m_collectionView->registerClass<ExtractCollectionViewCell>(ExtractCollectionViewCell::reuseIdentifier);
    view()->addSubview(m_collectionView);
}

void ExtractViewController::didReceiveGoods(std::vector<std::shared_ptr<extractModel>> items)
{
    m_dataArray = std::move(items);
    m_collectionView->reloadData();
    if (m_dataArray.empty())
        Toast::shareInstance()->showToast("暂无可提现的商品");
}

const extractModel* ExtractViewController::itemAt(const IndexPath& indexPath) const
{
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= m_dataArray.size())
        return nullptr;
    return m_dataArray[static_cast<std::size_t>(indexPath.item())].get();
}

int ExtractViewController::collectionViewNumberOfItemsInSection(CollectionView&, int)
{
    return static_cast<int>(m_dataArray.size());
}

std::shared_ptr<CollectionViewCell> ExtractViewController::collectionViewCellForItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ExtractCollectionViewCell>(collectionView.dequeueReusableCell(ExtractCollectionViewCell::reuseIdentifier, indexPath));
    // A dequeued cell of another type makes this return null.
    if (!cell)
        return nullptr;
    const extractModel* item = itemAt(indexPath);
    // A reused tile must not keep the last item's picture while this one's loads.
    cell->collectImageView()->setImage(nullptr);
    std::string url = item ? Values::shownText(item->picUrlString()) : std::string();
    // An empty address loads nothing, so the tile keeps the picture cleared above.
    if (!url.empty())
        cell->collectImageView()->setImageWithURL(url);
    cell->titleLabel()->setText(item ? Values::shownText(item->title()) : std::string());
    // Two decimals, so a price of 12.5 shows "12.50元"; a missing item shows "0.00元".
    cell->priceLabel()->setText(Values::format("%.2f元", item ? item->price() : 0));
    return cell;
}

void ExtractViewController::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath)
{
    auto row = static_cast<std::size_t>(indexPath.item());
    // The negative check runs first, so a negative item is never used as a huge index. A null
    // entry is also skipped.
    if (indexPath.item() < 0 || row >= m_dataArray.size() || !m_dataArray[row])
        return;
    auto detail = std::make_shared<DetailCommodityController>();
    detail->setModel(m_dataArray[row]);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
