/*
 * Shows a first-run guide of three paging full-screen pictures with page dots and a start button
 * that sits on the third page. The controller is the scroll view's delegate and moves the dots
 * once a swipe settles. The start button makes the login flow the window's root and saves the
 * "isGuided" flag. viewDidLoad must run before any scroll callback, because that is where
 * m_pageControl is created.
 */
#include "app/GuideViewController.h"

#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/BaseNavigationController.h"
#include "support/MyTool.h"

#include <cstdio>

using namespace platform;

void GuideViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // A first-time user has no account yet: the push service gets the place tags alone.
    if (auto delegate = AppDelegate::shared())
        delegate->setTagsAliasWith(std::nullopt, std::nullopt);

    Rect screen = Screen::mainBounds();
    double width = screen.width();
    double height = screen.height();
    bool smallScreen = height < 500;

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 0, width, height });
    m_scrollView->setBackgroundColor(Color::clear());
    for (int page = 1; page <= 3; ++page) {
        char name[32];
        // Screens shorter than 500 points get the "Guidge960N.jpg" set and taller ones
        // "Guidge1136N.jpg", with N the page from 1 to 3.
        std::snprintf(name, sizeof name, smallScreen ? "Guidge960%d.jpg" : "Guidge1136%d.jpg", page);
        // Each page starts one screen width further right: on a 320-point screen, page 2 starts at
        // x 320 and page 3 at x 640.
        auto picture = std::make_shared<ImageView>(Rect { (page - 1) * width, 0, width, height });
        picture->setImage(Image::named(name));
        m_scrollView->addSubview(picture);
    }
    m_scrollView->setContentSize({ 3 * width, height });
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(sharedThis<GuideViewController>());
    view()->addSubview(m_scrollView);

    m_pageControl = std::make_shared<PageControl>();
    m_pageControl->setNumberOfPages(3);
    m_pageControl->setBounds({ 0, 0, 130, 30 });
    m_pageControl->setCenter({ view()->bounds().width() / 2, height - (smallScreen ? 35 : 50) });
    view()->addSubview(m_pageControl);

    // The button lies on the third page and moves with it.
    auto start = std::make_shared<Button>(ButtonType::Custom);
    start->setTag(1);
    start->setBounds({ 0, 0, 190, 35 });
    // 2.5 widths is the middle of the third page, which spans 2w to 3w; on a 320-point screen that
    // is x 800. The button sits 30 or 45 points above the dots.
    start->setCenter({ 2.5 * width, m_pageControl->center().y - (smallScreen ? 30 : 45) });
    start->setBackgroundImage(Image::named("GuigdeBeigin_03"));
    start->setTitle("开始赚钱");
    // The controller is captured weakly because it owns the scroll view that holds this button, so
    // a strong capture would keep it alive.
    start->addTarget([weak = weakThis<GuideViewController>()](Control&) {
        if (auto self = weak.lock())
            self->buttonClick();
    },
        ControlEvent::TouchUpInside);
    m_scrollView->addSubview(start);
}

void GuideViewController::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    double width = Screen::mainBounds().width();
    // The zero-width check avoids dividing by zero. For example, offset 640 on a 320-point screen
    // gives page 2, the third dot.
    if (width > 0)
        m_pageControl->setCurrentPage(Values::saturatingInt32(scrollView.contentOffset().x / width));
}

void GuideViewController::buttonClick()
{
    // Swapping the root lets go of this screen.
    auto protector = sharedController();
    auto delegate = Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    if (window)
        window->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<LoginViewController>()));
    // The flag is saved even when no window was found.
    MyTool::saveObject(Value("YES"), "isGuided");
}
