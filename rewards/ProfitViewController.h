#pragma once

#include "app/BaseViewController.h"
#include "platform/foundation/Values.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/ScrollView.h"
#include "server/AdverAdList.h"

#include <memory>
#include <vector>

class MyMiddleView;
class ProfitView;

// The profit (home) tab: the banners of promoted apps or activities, the earnings strip
// and the middle panel. The four values of the strip and the panel are asked for again
// on every appearance. Other screens reach `share` and `exchange` through the shell: the
// root of the first tab's navigation controller is this screen.
class ProfitViewController : public BaseViewController, public platform::BannerCarouselDelegate {
public:
    static constexpr int bannerPlaceholderTag = 1234;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Asks for the friends' commission waiting to be taken and shows it on the panel.
    void findFriendMoney();
    // A tap on banner `index`: the app's detail or the activity's page.
    void cycleScrollView(platform::BannerCarousel&, int index) override;
    // The right bar button: the personal centre.
    void rightItenClick();
    // Opens the points mall on this tab's stack, on top of whatever it shows.
    void exchange();
    // The invitation share, the lucky draw and the ad pop-up open nothing yet.
    void share();
    void getReward();
    void showAdvertisementDetail();

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<platform::ScrollView> view) { m_scrollView = std::move(view); }
    // The banners on show, in server order: app banners, or activities when isActi().
    const std::vector<std::shared_ptr<platform::Archivable>>& imgObjArray() const { return m_imgObjArray; }
    void setImgObjArray(std::vector<std::shared_ptr<platform::Archivable>> banners) { m_imgObjArray = std::move(banners); }
    bool isActi() const { return m_isActi; }
    // The ad of the latest ad reply; none when there is no ad.
    const std::shared_ptr<AdverAdList>& model() const { return m_model; }
    const std::shared_ptr<ProfitView>& proView() const { return m_proView; }
    const std::shared_ptr<MyMiddleView>& middleView() const { return m_middleView; }

private:
    std::weak_ptr<ProfitViewController> weakSelf();
    void loadBanners();
    void showMoney(const platform::OptionalValue& lijin, const platform::OptionalValue& friendShareGain,
        const platform::OptionalValue& todayGain, const platform::OptionalValue& friendCount);
    void selectedBtn(int tag);
    void takeFriendMoney();

    bool m_isActi { false };
    std::shared_ptr<AdverAdList> m_model;
    std::shared_ptr<ProfitView> m_proView;
    std::shared_ptr<MyMiddleView> m_middleView;
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<platform::Archivable>> m_imgObjArray;
};
