/*
 * Checks the signed-in shell: a MainTabBarController of four tabs, each a BaseNavigationController
 * with one root screen. It also checks how screens built on BaseViewController and
 * BaseReturnViewController behave once pushed onto those stacks. The cases cover the tab items and
 * the orange bar, how a navigation title is split into fonted runs, when the tab bar hides,
 * keyboard dismissal on a stray touch, and where the back arrow is painted on two screen sizes. An
 * animated push or pop is always followed by a one-second advance, so the transition has finished
 * before the stack or bar is checked.
 */
#include "app/AppDelegate.h"
#include "app/MainTabBarController.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "rewards/FriendsViewController.h"
#include "rewards/ProfitViewController.h"
#include "rewards/QuickMoneyController.h"
#include "rewards/ShareViewController.h"
#include "support/BaseNavigationController.h"
#include "support/BaseReturnViewController.h"
#include "support/BaseViewController.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestApp;

namespace {

// Launches signed in and hands back the root as a MainTabBarController.
std::shared_ptr<MainTabBarController> launchShell(TestApp& app)
{
    app.launchSignedIn();
    return app.root<MainTabBarController>();
}

// One run of a title's attributed text: its characters and the font set on it, nullopt where the
// run keeps the label's own font.
struct Piece {
    std::string text;
    std::optional<Font> font;
};

// Anything other than a Label carrying attributed text yields an empty list.
std::vector<Piece> titlePieces(const std::shared_ptr<View>& titleView)
{
    std::vector<Piece> pieces;
    auto label = std::dynamic_pointer_cast<Label>(titleView);
    if (!label || !label->attributedText())
        return pieces;
    for (const auto& segment : label->attributedText()->segments())
        pieces.push_back({ segment.text, segment.font });
    return pieces;
}

// Bold 21 for the leading part of a split title, system 15 for the tail.
const Font bold21 = Font::named("Helvetica-Bold", 21);
const Font system15 = Font::systemFont(15);

}

TEST(Shell, FourTabsEachInItsOwnNavigationStack)
{
    TestApp app;
    auto shell = launchShell(app);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->tabBar().tintColor(), Color::rgb(250, 75, 12));

    // Per tab: the item title, the normal and selected image names, and the navigation title text.
    static const struct {
        const char* title;
        const char* image;
        const char* selectedImage;
        const char* navigationTitle;
    } tabs[] = {
        { "收益", "profit", "profit1", "收益Profit" },
        { "快速赚钱", "money", "money1", "快速赚钱MakeMoney" },
        { "分享赚钱", "reward", "reward1", "分享赚钱MakeMoney" },
        { "好友", "friends", "friends1", "好友Friends" },
    };
    ASSERT_EQ(shell->viewControllers().size(), 4u);
    // Each tab's images must render AlwaysOriginal, so the bar's tint does not recolour them, and
    // each title view must be a white 120 by 40 label.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(tabs[i].title);
        auto navigation = std::dynamic_pointer_cast<BaseNavigationController>(shell->viewControllers()[i]);
        ASSERT_TRUE(navigation);
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        auto root = navigation->viewControllers().front();
        const auto& item = root->tabBarItem();
        EXPECT_EQ(item.title(), tabs[i].title);
        ASSERT_TRUE(item.image());
        ASSERT_TRUE(item.selectedImage());
        EXPECT_EQ(item.image()->name(), tabs[i].image);
        EXPECT_EQ(item.selectedImage()->name(), tabs[i].selectedImage);
        EXPECT_EQ(item.image()->renderingMode(), ImageRenderingMode::AlwaysOriginal);
        EXPECT_EQ(item.selectedImage()->renderingMode(), ImageRenderingMode::AlwaysOriginal);
        // The bar button at the same index shows the tab's title, so item order and button order
        // agree.
        EXPECT_EQ(shell->tabBar().buttons()[i]->titleLabel().text(), tabs[i].title);
        auto label = std::dynamic_pointer_cast<Label>(root->navigationItem().titleView());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), tabs[i].navigationTitle);
        EXPECT_EQ(label->bounds().size, (Size { 120, 40 }));
        EXPECT_EQ(label->textColor(), Color::white());
    }
    // These casts rest on the earlier check that every tab is a navigation controller; they pin
    // which screen class roots each tab, in order.
    EXPECT_TRUE(std::dynamic_pointer_cast<ProfitViewController>(std::static_pointer_cast<NavigationController>(shell->viewControllers()[0])->topViewController()));
    EXPECT_TRUE(std::dynamic_pointer_cast<QuickMoneyController>(std::static_pointer_cast<NavigationController>(shell->viewControllers()[1])->topViewController()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareViewController>(std::static_pointer_cast<NavigationController>(shell->viewControllers()[2])->topViewController()));
    EXPECT_TRUE(std::dynamic_pointer_cast<FriendsViewController>(std::static_pointer_cast<NavigationController>(shell->viewControllers()[3])->topViewController()));

    // The tab root on show has the orange bar with light content.
    auto& bar = app.navigationController()->navigationBar();
    // The bar of the tab on show is orange with the Black style, which gives light status bar
    // content.
    EXPECT_EQ(bar.barTintColor(), Color::rgb(251, 75, 12));
    EXPECT_EQ(bar.barStyle(), BarStyle::Black);
    EXPECT_EQ(app.topScreen()->view()->backgroundColor(), Color::white());
}

// Thirteen characters split 4/1/8, any other length 2/1/rest; the letter between the
// parts keeps the label's own font.
TEST(Shell, TitleSplitsIntoABoldAndASmallPart)
{
    // "收益Profit" has 8 characters, so it splits 2/1/rest into 收益, P and rofit; "快速赚钱MakeMoney" has
    // 4 plus 9, which makes 13, so it splits 4/1/8 into 快速赚钱, M and akeMoney.
    static const struct {
        const char* title;
        std::vector<Piece> pieces;
    } cases[] = {
        { "收益Profit", { { "收益", bold21 }, { "P", std::nullopt }, { "rofit", system15 } } },
        { "好友Friends", { { "好友", bold21 }, { "F", std::nullopt }, { "riends", system15 } } },
        { "快速赚钱MakeMoney", { { "快速赚钱", bold21 }, { "M", std::nullopt }, { "akeMoney", system15 } } },
        { "ABCDEFGHIJKLM", { { "ABCD", bold21 }, { "E", std::nullopt }, { "FGHIJKLM", system15 } } },
        // Short titles are cut at their end, never read past it.
        { "收益P", { { "收益", bold21 }, { "P", std::nullopt } } },
        { "收", { { "收", bold21 } } },
        { "", {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        // A bare BaseViewController is enough: setNavTitleStr builds the title view without the
        // screen ever being shown.
        auto screen = std::make_shared<BaseViewController>();
        screen->setNavTitleStr(row.title);
        auto pieces = titlePieces(screen->navigationItem().titleView());
        // Sizes are asserted first so the loop never indexes past the expected pieces.
        ASSERT_EQ(pieces.size(), row.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, row.pieces[i].text);
            EXPECT_EQ(pieces[i].font, row.pieces[i].font);
        }
    }
}

// A screen pushed onto a tab's root hides the tab bar; it shows again when the stack is
// back at its root, whether deeper screens came and went in between.
TEST(Shell, TabBarHidesAboveATabRoot)
{
    TestApp app;
    auto shell = launchShell(app);
    auto navigation = app.navigationController();
    ASSERT_TRUE(navigation);
    // Taps the bar's left view, the back button, then lets the pop finish.
    auto tapBack = [&] {
        auto back = navigation->navigationBar().leftView();
        EXPECT_TRUE(back);
        EXPECT_TRUE(app.tap(back));
        app.advance(std::chrono::seconds(1));
    };

    EXPECT_FALSE(shell->tabBar().isHidden());
    auto first = std::make_shared<BaseReturnViewController>();
    navigation->pushViewController(first, true);
    app.advance(std::chrono::seconds(1));
    // Only the first screen pushed onto the root is marked to hide the bottom bar; the second is
    // not, yet the bar stays hidden while the first remains below it.
    EXPECT_TRUE(first->hidesBottomBarWhenPushed());
    EXPECT_TRUE(shell->tabBar().isHidden());
    // Pushed screens get a light grey background of 250, 250, 250.
    EXPECT_EQ(first->view()->backgroundColor(), Color::rgb(250, 250, 250));

    auto second = std::make_shared<BaseReturnViewController>();
    navigation->pushViewController(second, true);
    app.advance(std::chrono::seconds(1));
    EXPECT_FALSE(second->hidesBottomBarWhenPushed());
    EXPECT_TRUE(shell->tabBar().isHidden());

    tapBack();
    EXPECT_EQ(app.topScreen(), first);
    EXPECT_TRUE(shell->tabBar().isHidden());
    tapBack();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // The tab root itself is never marked, which is why the bar shows again here.
    EXPECT_FALSE(navigation->viewControllers().front()->hidesBottomBarWhenPushed());
    EXPECT_FALSE(shell->tabBar().isHidden());
}

// The login flow uses the same controller: the first pushed screen is marked, with
// nothing to hide.
TEST(Shell, LoginStackMarksTheFirstPushedScreen)
{
    TestApp app;
    app.setDefault("isGuided", Value("YES"));
    // Guided but not logged in, so launch shows the login stack, where there is no tab bar to
    // hide.
    app.launch();
    auto navigation = app.navigationController();
    ASSERT_TRUE(navigation);
    auto pushed = std::make_shared<BaseReturnViewController>();
    // Pushed without animation, so running until idle is enough before checking.
    navigation->pushViewController(pushed, false);
    app.runUntilIdle();
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
    EXPECT_EQ(app.topScreen(), pushed);
}

// A touch that no control takes ends editing: the keyboard goes away.
TEST(Shell, TouchOnAPushedScreenHidesTheKeyboard)
{
    TestApp app;
    launchShell(app);
    auto screen = std::make_shared<BaseReturnViewController>();
    app.navigationController()->pushViewController(screen, false);
    app.runUntilIdle();
    // A field on the pushed screen's view, its frame away from the point tapped later.
    auto field = std::make_shared<TextField>(Rect { 20, 100, 200, 30 });
    screen->view()->addSubview(field);
    ASSERT_TRUE(app.tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    // The point 160, 400 lies outside the field's frame and on no control.
    ASSERT_TRUE(app.tapPoint({ 160, 400 }));
    EXPECT_FALSE(field->isFirstResponder());
}

// On every pushed screen the back arrow stands in the same place near the bar's left
// edge (left of the middle of its 60-point button), and a tap on the arrow goes back.
TEST(Shell, BackArrowStandsNearTheLeftEdgeOfEveryPushedScreen)
{
    // Two screen widths, since the arrow must land in the same place on both.
    for (Size screen : { TestApp::screen568, TestApp::screen667 }) {
        SCOPED_TRACE(screen.width);
        TestApp app(screen);
        launchShell(app);
        auto navigation = app.navigationController();
        ASSERT_TRUE(navigation);
        auto first = std::make_shared<BaseReturnViewController>();
        navigation->pushViewController(first, true);
        app.advance(std::chrono::seconds(1));
        auto second = std::make_shared<BaseReturnViewController>();
        navigation->pushViewController(second, true);
        app.advance(std::chrono::seconds(1));

        // Checks the top screen, then taps its arrow to pop back; after the second screen and then
        // the first, only the root remains.
        for (const auto& shown : { second, first }) {
            ASSERT_EQ(app.topScreen(), shown);
            RecordingPainter painter;
            painter.record(*app.window());
            std::vector<Rect> arrows;
            // Only visible images named Back count, so the arrows of screens lower in the stack
            // are left out.
            for (const auto& entry : painter.entries())
                if (entry.kind == PaintEntry::Kind::Image && entry.imageName == "Back" && entry.isVisible())
                    arrows.push_back(entry.rect);
            // On a wrong count, describe() prints every painted entry.
            ASSERT_EQ(arrows.size(), 1u) << painter.describe();
            // 12 by 20, its left edge 22 points in, centred on the bar below the status bar.
            EXPECT_EQ(arrows.front(), (Rect { 22, 32, 12, 20 }));
            // The tap lands on the arrow's centre, 28, 42 for the rect 22, 32, 12, 20.
            ASSERT_TRUE(app.tapPoint(arrows.front().center()));
            app.advance(std::chrono::seconds(1));
        }
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
}
