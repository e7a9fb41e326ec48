#pragma once

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "server/AdverAdList.h"
#include "support/BaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class CongraImageView;
class DetailAdvermentView;
class DialView;
class MyMiddleView;
class ProfitView;

// The profit (home) tab: the banners of promoted apps or activities, the earnings strip
// and the middle panel. The four values of the strip and the panel are asked for again
// on every appearance. Other screens reach `share` and `exchange` through the shell: the
// root of the first tab's navigation controller is this screen.
class ProfitViewController : public BaseViewController, public platform::BannerCarouselDelegate {
public:
    static constexpr int bannerPlaceholderTag = 1234;

    // This screen as the shell holds it: the root of the navigation controller on the
    // first tab of `tabs`. Null without tabs, or when that root is another screen.
    static std::shared_ptr<ProfitViewController> inTabBar(platform::TabBarController* tabs);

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

    // The lucky draw over the whole window: asks for the number of draws, then shows
    // the wheel, or the picture for an account without draws.
    void getReward();
    // The win of a spin that stopped on `prize`: the win picture, and the strip again.
    void finish(const std::string& prize);
    // Closes the lucky draw or the ad pop-up: every view of theirs leaves the window.
    void cl();

    // The invitation share: the platform picker with the invitation link, and the QR
    // card as its last entry. Works from any tab.
    void share();
    // The QR card on the window over a dimmed background; `click` removes both.
    void addCode();
    void click();

    // The ad pop-up for the ad of the latest ad reply; nothing when there is none.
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

    // The views of the latest lucky draw and ad pop-up. They stay here after `cl` has
    // taken them off the window, until the next draw or pop-up replaces them.
    // coverView is the dimmed full-window cover both lie on (not this screen's view).
    const std::shared_ptr<platform::View>& coverView() const { return m_coverView; }
    const std::shared_ptr<platform::Button>& btn() const { return m_btn; }
    const std::shared_ptr<DialView>& dView() const { return m_dView; }
    const std::shared_ptr<CongraImageView>& resultImageView() const { return m_resultImageView; }
    const std::shared_ptr<platform::ImageView>& failImgeView() const { return m_failImgeView; }
    const std::shared_ptr<DetailAdvermentView>& advermentView() const { return m_advermentView; }

    static constexpr int codeBackgroundTag = 333;
    static constexpr int codeViewTag = 334;
    // The share card's picture, served by the product's web host (a setting).
    static std::string shareIconURL();

private:
    void loadBanners();
    void showMoney(const platform::OptionalValue& lijin, const platform::OptionalValue& friendShareGain,
        const platform::OptionalValue& todayGain, const platform::OptionalValue& friendCount);
    void selectedBtn(int tag);
    void takeFriendMoney();
    static bool isSmallScreen();
    // Shows the amounts a reply carries; what it leaves out keeps its old value.
    void showStrip(const platform::OptionalValue& lijin, const platform::OptionalValue& todayGain);
    // The dimmed cover of the lucky draw and the ad pop-up, on the window.
    void showCover(platform::Window& window);
    // The cover of the latest draw is still on the window, and no pop-up has taken its
    // place since.
    bool drawIsOpen() const;
    void showRewardCount(const platform::OptionalValue& count);
    void refreshStrip();
    void showSharePicker(const std::string& link);

    bool m_isActi { false };
    std::shared_ptr<AdverAdList> m_model;
    std::shared_ptr<ProfitView> m_proView;
    std::shared_ptr<MyMiddleView> m_middleView;
    std::shared_ptr<platform::View> m_coverView;
    // The cover that the latest draw (not the ad pop-up) laid; coverView owns it.
    std::weak_ptr<platform::View> m_drawCover;
    std::shared_ptr<platform::Button> m_btn;
    std::shared_ptr<DialView> m_dView;
    std::shared_ptr<CongraImageView> m_resultImageView;
    std::shared_ptr<platform::ImageView> m_failImgeView;
    std::shared_ptr<DetailAdvermentView> m_advermentView;
    std::shared_ptr<platform::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<platform::Archivable>> m_imgObjArray;
};
