#include "tests/mall/MallFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "rewards/CreditNavigationController.h"

using namespace mall_test;
using namespace platform;

namespace {

// The mall presented over the whole window on a stack of its own, opened from the plain
// screen at the root of the stack; its pages steer it with links, as the mall's do.
class PresentedMall : public MallScreens {
protected:
    void SetUp() override
    {
        MallScreens::SetUp();
        server.reply("/home", pageWithLinks("首页", { { "好物", "/item?dbnewopen" } }));
        server.reply("/item", pageWithLinks("好物", { { "兑换记录", "/record?dbnewopen" }, { "回到首页并刷新", "/home?from=item&dbbackrefresh" } }));
        server.reply("/record", pageWithLinks("兑换记录", { { "回到首页", "/home?from=record&dbbackrootrefresh" } }));
    }
    void present()
    {
        home = CreditWebViewController::initWithUrlByPresent(server.url("/home"));
        mallStack = std::make_shared<CreditNavigationController>(home);
        stack->topViewController()->presentViewController(mallStack, true);
        app->advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6)));
        settle(home);
    }
    std::size_t depth() const { return mallStack->viewControllers().size(); }

    std::shared_ptr<CreditWebViewController> home;
    std::shared_ptr<CreditNavigationController> mallStack;
};

}

// Opened presented, the mall's commands move its own stack and leave the stack below
// alone; "返回" takes the whole presented mall away and lets it go.
TEST_F(PresentedMall, FollowsTheMallsCommandsOnItsOwnStackAndLeavesWithReturn)
{
    present();
    EXPECT_EQ(stack->presentedViewController(), mallStack);
    EXPECT_TRUE(CreditWebViewController::isPresented());
    EXPECT_EQ(home->getNavCon(), mallStack);
    EXPECT_EQ(home->title(), "首页");
    auto bar = mallStack->navigationBar().leftView();
    auto back = std::dynamic_pointer_cast<Button>(bar);
    ASSERT_TRUE(back) << (bar ? bar->debugDescription() : "no left item");
    EXPECT_EQ(back->currentTitle(), "返回");
    EXPECT_EQ(home->navigationItem().leftBarButtonItem()->style(), BarButtonItemStyle::Done);
    // The presented stack stays upright and takes the bar colour it is given, with
    // white items; since it loaded, every bar that sets no title colour of its own
    // shows its title in white.
    EXPECT_FALSE(mallStack->shouldAutorotate());
    EXPECT_EQ(mallStack->supportedInterfaceOrientations(), InterfaceOrientationMaskPortrait);
    mallStack->setNavColorStyle(Color::rgb(20, 120, 200));
    EXPECT_EQ(mallStack->navigationBar().backgroundFill(), Color::rgb(20, 120, 200));
    EXPECT_EQ(mallStack->navigationBar().leftView()->tintColor(), Color::white());
    auto elsewhere = std::make_shared<ViewController>();
    elsewhere->setTitle("别处");
    auto plainStack = std::make_shared<NavigationController>(elsewhere);
    plainStack->view();
    auto plainTitle = std::dynamic_pointer_cast<Label>(plainStack->navigationBar().titleView());
    ASSERT_TRUE(plainTitle);
    EXPECT_EQ(plainTitle->text(), "别处");
    EXPECT_EQ(plainTitle->textColor(), Color::white());

    tapLink("好物");
    ASSERT_EQ(depth(), 2u);
    EXPECT_EQ(shownMall()->title(), "好物");
    // The page below offers "返回" as its back item to the page above.
    ASSERT_TRUE(home->navigationItem().backBarButtonItem());
    EXPECT_EQ(home->navigationItem().backBarButtonItem()->title(), "返回");
    EXPECT_EQ(home->navigationItem().backBarButtonItem()->style(), BarButtonItemStyle::Bordered);
    tapLink("兑换记录");
    ASSERT_EQ(depth(), 3u);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // Back to the first page, which loads the address it was given as it appears.
    tapLink("回到首页");
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(home->webView()->request().url, server.url("/home?from=record&none"));
    // Back one page, and the page below loads again.
    tapLink("好物");
    tapLink("回到首页并刷新");
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(home->webView()->request().url, server.url("/home?from=item&none"));
    EXPECT_EQ(hits("/home"), 3u);

    std::weak_ptr<CreditNavigationController> gone = mallStack;
    std::weak_ptr<CreditWebViewController> goneHome = home;
    mallStack.reset();
    home.reset();
    ASSERT_TRUE(app->tapText("返回"));
    EXPECT_TRUE(stack->presentedViewController()); // sliding down
    app->advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6)));
    app->runUntilIdle();
    EXPECT_FALSE(stack->presentedViewController());
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneHome.expired());
    EXPECT_FALSE(CreditWebViewController::isPresented());
    EXPECT_TRUE(stack->topViewController()->isVisible());
}

// Once the presented mall has gone, a mall pushed onto a stack answers its commands
// again; a screen's parent page reloads when asked to.
TEST_F(PresentedMall, APushedMallAnswersAfterThePresentedOneHasGone)
{
    present();
    ASSERT_TRUE(app->tapText("返回"));
    app->advance(1s);
    mallStack.reset();
    home.reset();
    app->runUntilIdle();

    server.reply("/a", page("a"));
    server.reply("/b", page("b"));
    auto a = open("/a");
    EXPECT_EQ(a->getNavCon(), stack);
    follow("/b?dbnewopen");
    EXPECT_EQ(stack->viewControllers().size(), 3u);

    follow("/x?dbback");
    ASSERT_EQ(top(), a);
    a->refreshParentPage(URLRequest::requestWithURL(server.url("/home")));
    settle(a);
    EXPECT_EQ(a->title(), "首页");
}
