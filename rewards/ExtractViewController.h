#pragma once

#include "platform/ui/CollectionView.h"
#include "server/extractModel.h"
#include "support/BaseReturnViewController.h"

#include <memory>
#include <vector>

// The payout items "商品列表": the items the balance can be paid out as, two tiles to a
// row. A tile opens the item's detail with its Alipay form. The list is asked for once,
// when the screen is made.
class ExtractViewController : public BaseReturnViewController,
                              public platform::CollectionViewDataSource,
                              public platform::CollectionViewDelegate {
public:
    void viewDidLoad() override;

    int numberOfSectionsInCollectionView(platform::CollectionView&) override { return 1; }
    int collectionViewNumberOfItemsInSection(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> collectionViewCellForItemAtIndexPath(platform::CollectionView&, const platform::IndexPath&) override;
    void collectionViewDidSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath&) override;

    const std::shared_ptr<platform::CollectionView>& collectionView() const { return m_collectionView; }
    // The items of the last reply, in the server's order.
    const std::vector<std::shared_ptr<extractModel>>& dataArray() const { return m_dataArray; }

private:
    void didReceiveGoods(std::vector<std::shared_ptr<extractModel>> items);
    const extractModel* itemAt(const platform::IndexPath&) const;

    std::shared_ptr<platform::CollectionView> m_collectionView;
    std::vector<std::shared_ptr<extractModel>> m_dataArray;
};
