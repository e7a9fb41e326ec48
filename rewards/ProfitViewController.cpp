/*
 * Drives the profit tab. `viewDidLoad` builds the scroll view with a banner placeholder, the
 * earnings strip and the middle panel, and asks for the banners once. `viewWillAppear` sends the
 * requests whose replies fill the panel and the strip. Panel taps come back as tags and are routed
 * by `selectedBtn`. Every reply handler holds the screen only weakly, so a reply that arrives
 * after the screen is gone does nothing. `showMoney` also copies each value a reply carries into
 * the archived login summary.
 */
#include "rewards/ProfitViewController.h"

#include "account/PersonCenterController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "rewards/ActivityDetailController.h"
#include "rewards/CreditWebViewController.h"
#include "rewards/DetailInfoViewController.h"
#include "rewards/ExtractViewController.h"
#include "rewards/MissionViewController.h"
#include "rewards/MyMiddleView.h"
#include "rewards/ProfitView.h"
#include "server/FirstHttpRequest.h"
#include "server/HotListHuoDongList.h"
#include "server/LoginInfo.h"
#include "server/ProfitImgsAppads.h"
#include "support/FileManager.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/Toast.h"

using namespace platform;

namespace {

// A value the reply did not carry is unknown, not zero.
bool carries(const OptionalValue& value)
{
    // Both an absent value and an explicit null count as not carried.
    return value && !value->is_null();
}

std::string addressOf(const OptionalValue& value)
{
    // An uncarried address becomes an empty string rather than being dropped, so addresses stay
    // index-aligned with the banners.
    return carries(value) ? Values::description(value) : std::string();
}

}

std::shared_ptr<ProfitViewController> ProfitViewController::inTabBar(TabBarController* tabs)
{
    // Follows tabs, then the first tab, then its navigation root; any missing link or mismatched
    // type yields null.
    if (!tabs || tabs->viewControllers().empty())
        return nullptr;
    auto stack = std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers().front());
    if (!stack || stack->viewControllers().empty())
        return nullptr;
    return std::dynamic_pointer_cast<ProfitViewController>(stack->viewControllers().front());
}

bool ProfitViewController::isSmallScreen()
{
    return Screen::isSmall();
}

void ProfitViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();
    bool small = isSmallScreen();

    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(Image::named("personImg"), BarButtonItemStyle::Plain, [weak = weakThis<ProfitViewController>()] {
        if (auto self = weak.lock())
            self->rightItenClick();
    }));

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, W, H - 64 - 49 });
    m_scrollView->setBackgroundColor(Color::rgb(239, 239, 239));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // The content height depends on the screen: H − 50 on a small screen, H − 112 otherwise.
    m_scrollView->setContentSize({ W, small ? H - 50 : H - 112 });
    view()->addSubview(m_scrollView);

    // Same height as the carousel that later takes its place: 135 on a small screen, 150
    // otherwise.
    auto placeholder = std::make_shared<ImageView>(Rect { 0, 0, W, small ? 135.0 : 150.0 });
    placeholder->setTag(bannerPlaceholderTag);
    placeholder->setImage(Image::named("placeholder"));
    m_scrollView->addSubview(placeholder);

    loadBanners();

    // Starts 5 below the banner: 135 + 5 = 140 on a small screen, 150 + 5 = 155 otherwise.
    m_proView = std::make_shared<ProfitView>(small ? Rect { 0, 140, W, 60 } : Rect { 0, 155, W, 70 });
    m_scrollView->addSubview(m_proView);

    // Stacks 5 below the strip, e.g. 155 + 70 + 5 = 230 on a large screen.
    m_middleView = std::make_shared<MyMiddleView>(Rect { 0, m_proView->frame().maxY() + 5, W, MyMiddleView::height });
    // Weak capture, so the panel the screen owns does not keep the screen alive through its
    // handler.
    m_middleView->setSelectedBtn([weak = weakThis<ProfitViewController>()](int tag) {
        if (auto self = weak.lock())
            self->selectedBtn(tag);
    });
    m_scrollView->addSubview(m_middleView);
}

// Asked for once per screen: the banners stay as they are for the life of the tab.
void ProfitViewController::loadBanners()
{
    FirstHttpRequest::getImagesWithCompleteBlock([weak = weakThis<ProfitViewController>()](auto appads, auto huoDongList, bool isHuoDong) {
        auto self = weak.lock();
        if (!self)
            return;
        // Recorded even when no banners come back; `cycleScrollView` relies on it to know which
        // banner type to expect.
        self->m_isActi = isHuoDong;
        std::vector<std::shared_ptr<Archivable>> banners;
        std::vector<std::string> addresses;
        // Only the list that matches the flag is read; the other one is ignored even if present.
        if (isHuoDong && huoDongList) {
            for (const auto& activity : *huoDongList) {
                banners.push_back(activity);
                addresses.push_back(addressOf(activity->bannerPicUrl()));
            }
        } else if (!isHuoDong && appads) {
            for (const auto& app : *appads) {
                banners.push_back(app);
                addresses.push_back(addressOf(app->picUrl()));
            }
        }
        // With no banners the placeholder stays, just with a different picture, and no carousel is
        // created.
        if (banners.empty()) {
            if (auto placeholder = std::dynamic_pointer_cast<ImageView>(self->m_scrollView->viewWithTag(bannerPlaceholderTag)))
                placeholder->setImage(Image::named("huodongPlace.jpg"));
        } else {
            if (auto placeholder = self->m_scrollView->viewWithTag(bannerPlaceholderTag))
                placeholder->removeFromSuperview();
            // Kept in the same order as `addresses`, so the carousel's tap index picks the
            // matching object.
            self->m_imgObjArray = std::move(banners);
            double W = Screen::mainBounds().width();
            auto carousel = std::make_shared<BannerCarousel>(Rect { 0, 0, W, 150 });
            carousel->setImageURLs(std::move(addresses));
            if (isSmallScreen())
                carousel->setFrame({ 0, 0, W, 135 });
            // Taps on a banner come back through `cycleScrollView`.
            carousel->setDelegate(self);
            carousel->setAutoScrollTimeInterval(3);
            carousel->setPlaceholderImage(Image::named("placeholder"));
            self->m_scrollView->addSubview(carousel);
        }
        Flashpane::dismiss();
    });
}

void ProfitViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Four requests at once; each reply is shown whenever it comes, in any order.
    FirstHttpRequest::getAdListWithCompleteBlock([weak = weakThis<ProfitViewController>()](std::shared_ptr<AdverAdList> ad) {
        auto self = weak.lock();
        if (!self)
            return;
        // The panel gets the reply first, including a null one; the header says it then shows the
        // placeholder picture.
        self->m_middleView->setModel(ad);
        self->m_model = std::move(ad);
    });
    FirstHttpRequest::getTotalLijinWithCompleteBlock([weak = weakThis<ProfitViewController>()](OptionalValue value) {
        auto self = weak.lock();
        if (!self)
            return;
        float pending = Values::floatValue(value);
        // Formatted to two decimals, e.g. 5 becomes "5.00", which the panel follows with "元".
        self->m_middleView->setLijinString(Values::format("%.2f", pending));
        // Once gone, the badge stays gone for the life of the panel.
        if (pending == 0)
            self->m_middleView->redImageView()->setImage(nullptr);
    });
    FirstHttpRequest::getMoneyWithCompleteBlock([weak = weakThis<ProfitViewController>()](OptionalValue lijin, OptionalValue friendShareGain, OptionalValue todayGain, OptionalValue friendCount) {
        if (auto self = weak.lock())
            self->showMoney(lijin, friendShareGain, todayGain, friendCount);
    });
    findFriendMoney();
}

// A failed request brings no values at all, and a reply may leave some out: what is
// missing is not known to be zero, so the strip and the archived summary keep what
// they had for it.
void ProfitViewController::showMoney(const OptionalValue& lijin, const OptionalValue& friendShareGain, const OptionalValue& todayGain, const OptionalValue& friendCount)
{
    // The strip is updated even when there is no archived summary to complete.
    showStrip(lijin, todayGain);

    // The personal centre shows the archived summary; keep it in step with the server.
    // Without a summary from a login there is nothing to complete.
    auto info = std::dynamic_pointer_cast<LoginInfo>(FileManager::getObject());
    if (!info)
        return;
    // Pairs each value with its setter, so one loop handles all four fields in the same way.
    const struct {
        const OptionalValue& value;
        void (LoginInfo::*set)(double);
    } fields[] = {
        { friendCount, &LoginInfo::setFriendCount },
        { lijin, &LoginInfo::setLijin },
        { friendShareGain, &LoginInfo::setFriendShareGain },
        { todayGain, &LoginInfo::setTodayGain },
    };
    bool changed = false;
    for (const auto& field : fields) {
        if (!carries(field.value))
            continue;
        (info.get()->*field.set)(static_cast<double>(Values::floatValue(field.value)));
        changed = true;
    }
    // The archive is written only when at least one value was carried.
    if (changed)
        FileManager::saveObjectWith(*info);
}

void ProfitViewController::showStrip(const OptionalValue& lijin, const OptionalValue& todayGain)
{
    // `todayGain` fills today's column and `lijin` fills the total column.
    if (carries(todayGain))
        m_proView->setTodayMoney(Values::floatValue(todayGain));
    if (carries(lijin))
        m_proView->setTotalMoney(Values::floatValue(lijin));
}

void ProfitViewController::findFriendMoney()
{
    // The raw value goes to the panel, which decides between the commission offer and the
    // invitation.
    FirstHttpRequest::findFriendsMoneyWithCompleteBlock([weak = weakThis<ProfitViewController>()](OptionalValue value) {
        if (auto self = weak.lock())
            self->m_middleView->setFriendshareString(value);
    });
}

void ProfitViewController::selectedBtn(int tag)
{
    // May be null; the two cases that push a screen check it, while the others hand the tap to
    // methods that do their own checks.
    auto* navigation = navigationController();
    switch (tag) {
    case MyMiddleView::adTag:
        showAdvertisementDetail();
        break;
    case MyMiddleView::luckyDrawTag:
        getReward();
        break;
    case MyMiddleView::mallTag:
        exchange();
        break;
    case MyMiddleView::payoutTag:
        if (navigation)
            navigation->pushViewController(std::make_shared<ExtractViewController>(), true);
        break;
    case MyMiddleView::inviteTag:
        share();
        break;
    case MyMiddleView::taskTag:
        if (navigation)
            navigation->pushViewController(std::make_shared<MissionViewController>(), true);
        break;
    case MyMiddleView::commissionTag:
        takeFriendMoney();
        break;
    default:
        break;
    }
}

void ProfitViewController::takeFriendMoney()
{
    Toast::shareInstance()->showLoadingView("正在提取中");
    FirstHttpRequest::getFriendsMoneyWithCompleteBlock([weak = weakThis<ProfitViewController>()](OptionalValue result) {
        // The loading box covers the window, not this screen: it goes in any case.
        Toast::shareInstance()->hideLoadingVeiw();
        // Any result other than 10000 shows the network toast and leaves the commission as shown.
        if (Values::integerValue(result) != 10000) {
            Toast::shareInstance()->showToast("网络不给力,请稍后再试");
            return;
        }
        Toast::shareInstance()->showToast("已将好友礼金提取到个人账户中");
        // Only the commission is shown again now; the strip follows at the next visit.
        if (auto self = weak.lock())
            self->findFriendMoney();
    });
}

void ProfitViewController::cycleScrollView(BannerCarousel&, int index)
{
    // Rejects an index outside the stored banners, e.g. a tap that comes before a reply has filled
    // them.
    if (index < 0 || static_cast<std::size_t>(index) >= m_imgObjArray.size())
        return;
    auto* navigation = navigationController();
    if (!navigation)
        return;
    const auto& banner = m_imgObjArray[static_cast<std::size_t>(index)];
    // The kind of banner depends on the flag from the last banner reply; a banner of the wrong
    // type is ignored.
    if (m_isActi) {
        auto activity = std::dynamic_pointer_cast<HotListHuoDongList>(banner);
        if (!activity)
            return;
        auto page = std::make_shared<ActivityDetailController>();
        page->setModel(activity);
        navigation->pushViewController(page, true);
    } else {
        auto app = std::dynamic_pointer_cast<ProfitImgsAppads>(banner);
        if (!app)
            return;
        auto detail = std::make_shared<DetailInfoViewController>();
        // The identifier passes through `saturatingInt32` before it becomes the text id of the
        // detail page.
        detail->setId(std::to_string(Values::saturatingInt32(app->appadsIdentifier())));
        navigation->pushViewController(detail, true);
    }
}

void ProfitViewController::rightItenClick()
{
    // Does nothing when the screen is not on a navigation stack.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<PersonCenterController>(), true);
}

void ProfitViewController::exchange()
{
    Flashpane::show("加载中");
    // Asked with no redirect; the reply is the mall address, or an empty value.
    FirstHttpRequest::getDuibaURLWithRedirect(std::nullopt, [weak = weakThis<ProfitViewController>()](OptionalValue url) {
        // The spinner is on the window: it is replaced whether or not the tab is still there.
        if (MyTool::isEmpty(url)) {
            Flashpane::showSuccess("当前网络不给力呦!");
            return;
        }
        // The spinner is dismissed only on a usable address; on failure the message in the branch
        // above replaces it.
        Flashpane::dismiss();
        auto self = weak.lock();
        if (!self)
            return;
        // Pushes the mall onto this tab's stack, on top of whatever it shows.
        if (auto* navigation = self->navigationController())
            navigation->pushViewController(std::make_shared<CreditWebViewController>(Values::description(url)), true);
    });
}

