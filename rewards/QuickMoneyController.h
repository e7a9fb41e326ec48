#pragma once

#include "platform/services/OfferWall2Client.h"
#include "platform/services/OfferWall7Client.h"
#include "platform/services/OfferWall7Delegate.h"
#include "platform/ui/CollectionView.h"
#include "server/MakeMoneyMainModel.h"
#include "support/BaseViewController.h"

#include <memory>
#include <optional>
#include <vector>

// The offer-wall tab: one tile per wall of the server's configuration, in the server's
// order; a tap hands the user to that network's own wall. The tiles are asked for once,
// when the screen loads; the wall clients that are set up here (walls 2 and 7) are made
// then too, with the phone number stored at that moment, and live as long as the screen.
class QuickMoneyController : public BaseViewController,
                             public platform::CollectionViewDataSource,
                             public platform::CollectionViewDelegate,
                             public platform::OfferWall7Delegate {
public:
    using Tiles = std::vector<std::shared_ptr<MakeMoneyMainModel>>;

    void viewDidLoad() override;

    void configueWall();
    void setWallUI();
    void loadMakeMoneyRequest();

    int numberOfSectionsInCollectionView(platform::CollectionView&) override { return 1; }
    int collectionViewNumberOfItemsInSection(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> collectionViewCellForItemAtIndexPath(platform::CollectionView&, const platform::IndexPath&) override;
    void collectionViewDidSelectItemAtIndexPath(platform::CollectionView&, const platform::IndexPath&) override;

    // The wall-7 client could not show its wall: only the debug log hears of it.
    void offerWallDidFail(const platform::ServiceError& error) override;

    const std::shared_ptr<platform::CollectionView>& mainCollectionView() const { return m_mainCollectionView; }
    void setMainCollectionView(std::shared_ptr<platform::CollectionView> view) { m_mainCollectionView = std::move(view); }
    // The tiles of the last reply; none after a failed request.
    const std::optional<Tiles>& dataArray() const { return m_dataArray; }
    void setDataArray(std::optional<Tiles> tiles) { m_dataArray = std::move(tiles); }

    const std::unique_ptr<platform::OfferWall2Client>& wall2Client() const { return m_wall2Client; }
    const std::unique_ptr<platform::OfferWall7Client>& wall7Client() const { return m_wall7Client; }

private:
    const MakeMoneyMainModel* tileAt(const platform::IndexPath&) const;

    std::unique_ptr<platform::OfferWall2Client> m_wall2Client;
    std::unique_ptr<platform::OfferWall7Client> m_wall7Client;
    std::shared_ptr<platform::CollectionView> m_mainCollectionView;
    std::optional<Tiles> m_dataArray;
};
