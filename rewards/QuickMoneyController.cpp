/*
 * Builds the offer-wall tab and serves its grid. On load the two wall clients are made, then the
 * intro label and the grid are laid out, and then the tile configuration is asked for; the reply
 * replaces the tile list and reloads the grid. The grid's data source and delegate read the list
 * through tileAt, and a tap sends the user to the wall whose mode id the tile carries.
 */
#include "rewards/QuickMoneyController.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Font.h"
#include "platform/foundation/Log.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "rewards/WallCollectionViewCell.h"
#include "server/MakeMoneyRequest.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/WallCollectionViewLayout.h"

using namespace platform;

namespace {

const char* const quickMoneyIntro = "进入心仪的捞金任意门，开启轻松赚钱之旅\n动动手指，做任务，就能赚到零花钱哦!";

}

void QuickMoneyController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // An empty list rather than none, so the grid can be asked for its items before any reply and
    // shows zero.
    m_dataArray = Tiles();
    // The clients must exist before any tap reaches the select handler, which calls them without a
    // check.
    configueWall();
    // The grid must be made before the request below, whose reply reloads it without a check.
    setWallUI();
    loadMakeMoneyRequest();
}

void QuickMoneyController::configueWall()
{
    // The walls know the user by the account's phone number; without one they are set
    // up with none, as the networks allow.
    std::optional<std::string> phone = Values::stringValue(MyTool::getObjectForKey("phoneNumber"));
    auto& settings = AppEnvironment::shared();

    // Wall 2 takes the phone number when it is made, wall 7 through a setter; both keep what was
    // stored at this moment.
    m_wall2Client = std::make_unique<OfferWall2Client>(settings.serviceKey("wall2.publisherId"), phone);

    m_wall7Client = std::make_unique<OfferWall7Client>(settings.serviceKey("wall7.appId"));
    m_wall7Client->setUserId(phone);
    // The controller hears wall 7's failures through offerWallDidFail.
    m_wall7Client->setDelegate(sharedThis<QuickMoneyController>());
    m_wall7Client->setStatusBarHidden(false);
    m_wall7Client->setUpdateTime(0);
}

void QuickMoneyController::setWallUI()
{
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    // The size scales with the screen width: 11 pt on a 320-point screen, about 12.9 pt on a
    // 375-point one.
    Font introFont = Font::systemFont(W / 320 * 11);
    // Measured at full width with a 1000-point height limit; the label gets 10 points more than
    // the text needs.
    double t = TextMeasurer::boundingSize(quickMoneyIntro, introFont, W, 1000).height;
    auto intro = std::make_shared<Label>(Rect { 0, 64, W, t + 10 });
    intro->setBackgroundColor(Color::rgb(239, 239, 239));
    intro->setText(quickMoneyIntro);
    intro->setNumberOfLines(0);
    intro->setTextAlignment(TextAlignment::Center);
    intro->setFont(introFont);
    view()->addSubview(intro);

    // The grid starts at the label's bottom (64 + t + 10) and ends 49 points above the screen's
    // bottom: with H 667 and t 30 it spans y 104 to 618, 514 tall.
    m_mainCollectionView = std::make_shared<CollectionView>(Rect { 0, t + 74, W, H - 49 - (t + 74) }, std::make_shared<WallCollectionViewLayout>());
    m_mainCollectionView->setBackgroundColor(Color::rgb(239, 239, 239));
    auto self = sharedThis<QuickMoneyController>();
    m_mainCollectionView->setDataSource(self);
    m_mainCollectionView->setDelegate(self);
    // Registered before any reply can reload the grid, so dequeueing always has a class to make.
    m_mainCollectionView->registerClass<WallCollectionViewCell>(WallCollectionViewCell::reuseIdentifier);
    view()->addSubview(m_mainCollectionView);

    // The hairline along the grid's top edge, drawn over the tiles.
    auto hairline = std::make_shared<View>(Rect { 0, 0, W, 0.5 });
    hairline->setBackgroundColor(Color::rgb(210, 210, 210));
    // Taps go through the line to the tiles under it.
    hairline->setUserInteractionEnabled(false);
    m_mainCollectionView->addSubview(hairline);
}

void QuickMoneyController::loadMakeMoneyRequest()
{
    Flashpane::showInteraction("加载中", true);
    MakeMoneyRequest::MakeMoneyRequestResultWithString("getConfig", [weak = weakThis<QuickMoneyController>()](std::optional<Tiles> tiles) {
        // The spinner is on the window: it goes whether or not the tab is still there.
        Flashpane::dismiss();
        auto self = weak.lock();
        if (!self)
            return;
        // A failed request gives none, which the grid reads as zero items.
        self->m_dataArray = std::move(tiles);
        // Section 0 is the only one the data source reports.
        self->m_mainCollectionView->reloadSections({ 0 });
    });
}

const MakeMoneyMainModel* QuickMoneyController::tileAt(const IndexPath& indexPath) const
{
    // Any index outside the list gives null: with three tiles, item 3 or -1 has none, as does any
    // section but 0.
    if (!m_dataArray || indexPath.section != 0 || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= m_dataArray->size())
        return nullptr;
    return (*m_dataArray)[static_cast<std::size_t>(indexPath.item())].get();
}

int QuickMoneyController::collectionViewNumberOfItemsInSection(CollectionView&, int)
{
    return m_dataArray ? static_cast<int>(m_dataArray->size()) : 0;
}

std::shared_ptr<CollectionViewCell> QuickMoneyController::collectionViewCellForItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<WallCollectionViewCell>(collectionView.dequeueReusableCell(WallCollectionViewCell::reuseIdentifier, indexPath));
    const MakeMoneyMainModel* tile = tileAt(indexPath);
    // With no tile the dequeued cell goes back as it came, so the grid still gets a cell for the
    // slot.
    if (!cell || !tile)
        return cell;
    cell->setBackgroundColor(Color::white());
    cell->iconImageView()->setImage(Image::named(tile->leftImageName()));
    cell->wallLabel()->setText(tile->titleSrting());
    cell->wallDetailLabel()->setText(tile->subTitleString());
    return cell;
}

void QuickMoneyController::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath)
{
    const MakeMoneyMainModel* tile = tileAt(indexPath);
    if (!tile)
        return;
    // Walls 1 and 5 go through shared clients, walls 2 and 7 through those made in configueWall;
    // any other mode id does nothing.
    switch (tile->modesId()) {
    case 1:
        OfferWall1Client::shared().showOffers(true, [] { }, [] { });
        break;
    case 2:
        m_wall2Client->presentOfferWall(weakThis<QuickMoneyController>(), 1);
        break;
    case 5:
        OfferWall5Client::shared().showOffers(weakThis<QuickMoneyController>());
        break;
    case 7:
        m_wall7Client->showWall(false, false);
        break;
    default:
        break;
    }
}

void QuickMoneyController::offerWallDidFail(const ServiceError& error)
{
    Log::write("error=" + error.description);
}
