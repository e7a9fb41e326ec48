/*
 * Shows one activity's web page with a fixed orange action button near the bottom, both filled
 * from m_model in viewDidLoad. The web view is made lazily by webView(), so the call in
 * viewDidLoad creates it. The button's tag holds the activity's button type, and btnClick switches
 * on that tag when the button is tapped. With no model the title and button word are empty, no
 * page loads, and the tag is 0, which matches no case, so a tap does nothing.
 */
#include "rewards/ActivityDetailController.h"

#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/URLRequest.h"
#include "rewards/ProfitViewController.h"

using namespace platform;

void ActivityDetailController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    setTitle(m_model ? Values::shownText(m_model->title()) : std::string());
    if (m_model)
        webView()->loadRequest(URLRequest::requestWithURL(Values::shownText(m_model->url())));
    view()->addSubview(webView());

    // The button is 150 wide and centred: x = W/2 - 75, so W = 375 gives 112.5. Its top is H - 80
    // and its height 40, which puts its bottom edge 40 points above the screen's bottom.
    auto button = std::make_shared<Button>(platform::ButtonType::Custom, Rect { W / 2 - 75, H - 60 - 20, 150, 40 });
    button->setTag(m_model ? Values::saturatingInt32(m_model->buttonType()) : 0);
    button->setTitle(m_model ? Values::shownText(m_model->buttonWord()) : std::string());
    button->setBackgroundColor(Color::rgb(251, 75, 12));
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setAlpha(0.7);
    // Only this button is registered here, so the sender can be cast back to a Button.
    button->addTarget([this](Control& sender) { btnClick(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    view()->addSubview(button);
}

const std::shared_ptr<WebView>& ActivityDetailController::webView()
{
    if (!m_webView) {
        double W = Screen::mainBounds().width();
        double H = Screen::mainBounds().height();
        // The web view starts at y = 64, under the bars, and fills the rest of the screen: H = 667
        // gives a height of 603.
        m_webView = std::make_shared<WebView>(Rect { 0, 64, W, H - 64 });
        m_webView->setDataDetectorTypes(DataDetectorTypes::All);
        m_webView->setScalesPageToFit(true);
    }
    return m_webView;
}

void ActivityDetailController::btnClick(Button& sender)
{
    // Popping the stack releases this screen, whose button is running this call.
    auto protector = sharedController();
    // The protector keeps this screen alive until the switch ends.
    switch (sender.tag()) {
    case inviteType:
        // inTabBar gives null when no profit screen is found, and then the tap does nothing.
        if (auto profit = ProfitViewController::inTabBar(tabBarController()))
            profit->share();
        break;
    case offerWallType:
    case offerWallAgainType: {
        // The stack is read before the tab changes, so the pop below acts on the stack this screen
        // was on.
        auto* navigation = navigationController();
        if (auto* tabs = tabBarController())
            tabs->setSelectedIndex(1);
        if (navigation)
            navigation->popToRootViewControllerAnimated(true);
        break;
    }
    case mallType:
        if (auto profit = ProfitViewController::inTabBar(tabBarController()))
            profit->exchange();
        break;
    default:
        break;
    }
}
