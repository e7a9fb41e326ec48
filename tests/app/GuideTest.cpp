/*
 * Exercises the guide screen that the app shows as its root on launch, driving it through TestApp.
 * Each test configures the app, calls launch(), fetches the root GuideViewController and inspects
 * its scroll view, page dots or start button. The tests cover layout for three screen sizes,
 * paging through to the login screen, and the push tags set from the device location. Defaults and
 * the location are set before launch() so the launched app starts with them.
 */
#include "account/LoginViewController.h"
#include "app/GuideViewController.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PushService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/BaseNavigationController.h"
#include "support/MyTool.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestApp;

namespace {

// Collects the image names of the scroll view's ImageView subviews in order, writing "(none)" for
// a view with no image, so a page missing its picture shows up in the comparison.
std::vector<std::string> pictureNames(const std::shared_ptr<ScrollView>& scrollView)
{
    std::vector<std::string> names;
    for (const auto& view : scrollView->subviews())
        if (auto picture = std::dynamic_pointer_cast<ImageView>(view))
            names.push_back(picture->image() ? picture->image()->name() : "(none)");
    return names;
}

}

// Screens under 500 points high get their own pictures, and the dots and the button sit
// lower on them.
TEST(Guide, LaysOutForTheScreenSize)
{
    // Each row pairs a screen size with the printf pattern for its three page pictures and the
    // expected vertical centres of the dots and the start button.
    static const struct {
        Size screen;
        const char* picture;
        double dotsY;
        double buttonY;
    } cases[] = {
        { TestApp::screen480, "Guidge960%d.jpg", 445, 415 },
        { TestApp::screen568, "Guidge1136%d.jpg", 518, 473 },
        { TestApp::screen667, "Guidge1136%d.jpg", 617, 572 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.picture + std::string(" ") + std::to_string(row.screen.height));
        TestApp app(row.screen);
        app.launch();
        auto guide = app.root<GuideViewController>();
        ASSERT_TRUE(guide);
        std::vector<std::string> expected;
        for (int page = 1; page <= 3; ++page) {
            char name[32];
            // The %d takes the page number, so the 568 row expects Guidge11361.jpg,
            // Guidge11362.jpg and Guidge11363.jpg.
            std::snprintf(name, sizeof name, row.picture, page);
            expected.push_back(name);
        }
        EXPECT_EQ(pictureNames(guide->scrollView()), expected);
        EXPECT_EQ(guide->scrollView()->contentSize(), (Size { 3 * row.screen.width, row.screen.height }));
        EXPECT_EQ(guide->pageControl()->center(), (Point { row.screen.width / 2, row.dotsY }));
        auto start = std::dynamic_pointer_cast<Button>(guide->scrollView()->viewWithTag(1));
        ASSERT_TRUE(start);
        // With three full-width pages, 2.5 widths is the horizontal middle of the last page; on a
        // screen 320 wide that is x = 800.
        EXPECT_EQ(start->center(), (Point { 2.5 * row.screen.width, row.buttonY }));
        EXPECT_EQ(start->currentTitle(), "开始赚钱");
        EXPECT_TRUE(start->currentBackgroundImage());
    }
}

// Swiping pages through the guide moves the dots; the start button on the last page
// leads to the login screen, also for a user still logged in, and marks the guide seen.
TEST(Guide, PagesThroughToTheStartButton)
{
    TestApp app;
    // A stored login flag must not let the app skip the guide or the login screen.
    app.setDefault("isLogined", Value("YES"));
    app.launch();
    auto guide = app.root<GuideViewController>();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->pageControl()->currentPage(), 0);

    for (int page = 1; page <= 2; ++page) {
        // A right-to-left drag moves one page; the one-second advance lets the paging settle
        // before the offset is read.
        ASSERT_TRUE(app.swipe({ 280, 300 }, { 40, 300 }));
        app.advance(std::chrono::seconds(1));
        // Pages are 320 points wide on the default TestApp screen, so page 2 sits at offset 640.
        EXPECT_EQ(guide->scrollView()->contentOffset().x, 320.0 * page);
        EXPECT_EQ(guide->pageControl()->currentPage(), page);
    }
    // Reaching the last page does not yet write the seen flag.
    EXPECT_EQ(MyTool::getObjectForKey("isGuided"), std::nullopt);

    ASSERT_TRUE(app.tapText("开始赚钱"));
    auto navigation = app.root<BaseNavigationController>();
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(app.topScreen()));
    EXPECT_EQ(MyTool::getObjectForKey("isGuided"), Value("YES"));
}

// The guide tags the device for push without an alias: a first-time user has no
// account yet.
TEST(Guide, TagsTheDeviceWithoutAnAlias)
{
    TestApp app;
    Placemark shenzhen;
    shenzhen.location = { 22.54, 114.06 };
    shenzhen.administrativeArea = "广东省";
    shenzhen.locality = "深圳市";
    LocationServices::shared().moveTo(shenzhen);
    app.launch();
    app.runUntilIdle();
    // The tags are the not-logged-in marker plus province and city with their last character
    // dropped, so 广东省 becomes 广东.
    EXPECT_EQ(PushService::shared().tags(), (PushService::Tags { "N_login", "广东", "深圳" }));
    auto call = PushService::shared().log().last("setTagsAndAlias");
    ASSERT_TRUE(call);
    EXPECT_TRUE(call->arguments["alias"].is_null());
}
