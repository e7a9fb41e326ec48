#include "tests/mall/MallFixture.h"

using namespace mall_test;
using namespace platform;

// Mall screens A (the first), B and C on the profit tab's stack, each opened by the
// page below it.
class MallStack : public MallScreens {
protected:
    void SetUp() override
    {
        MallScreens::SetUp();
        for (const char* path : { "/a", "/b", "/c", "/fresh" })
            server.reply(path, page(path + 1));
    }
    void openABC()
    {
        a = open("/a");
        follow("/b?dbnewopen");
        b = top();
        follow("/c?dbnewopen");
        c = top();
        ASSERT_EQ(stack->viewControllers().size(), 4u);
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(b->url(), server.url("/b?none"));
        EXPECT_EQ(c->url(), server.url("/c?none"));
        EXPECT_EQ(c->title(), "c");
    }
    std::vector<std::shared_ptr<ViewController>> expected(std::initializer_list<std::shared_ptr<ViewController>> screens) const
    {
        std::vector<std::shared_ptr<ViewController>> all { stack->viewControllers().front() };
        all.insert(all.end(), screens);
        return all;
    }

    std::shared_ptr<CreditWebViewController> a, b, c;
};

// Each command from the top page, and where the stack ends with what the screen that
// comes back loads.
TEST_F(MallStack, CommandsMoveTheStack)
{
    static const struct {
        const char* link;
        int remaining;          // mall screens left: 1 (A) or 2 (A, B)
        const char* reloadPath; // what the screen that comes back asks for, if anything
    } cases[] = {
        { "/x?dbback", 2, nullptr },
        { "/fresh?dbbackrefresh", 2, "/fresh" },
        { "/x?dbbackroot", 1, nullptr },
        { "/fresh?dbbackrootrefresh", 1, "/fresh" },
    };
    for (const auto& c_ : cases) {
        SCOPED_TRACE(c_.link);
        start();
        server.clearRequests();
        openABC();
        follow(c_.link);
        auto back = c_.remaining == 2 ? b : a;
        EXPECT_EQ(stack->viewControllers(), c_.remaining == 2 ? expected({ a, b }) : expected({ a }));
        EXPECT_FALSE(back->needRefreshUrl());
        EXPECT_EQ(hits("/fresh"), c_.reloadPath ? 1u : 0u);
        if (c_.reloadPath) {
            EXPECT_EQ(back->webView()->request().url, server.url(std::string(c_.reloadPath) + "?none"));
        }
    }
}

// "dbbackrefresh" right above a screen that is not a mall screen only pops; "dbbackroot"
// from the first mall screen stays where it is.
TEST_F(MallStack, CommandsFromTheFirstMallScreen)
{
    a = open("/a");
    follow("/x?dbbackroot");
    EXPECT_EQ(stack->viewControllers(), expected({ a }));
    follow("/fresh?dbbackrefresh");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(hits("/fresh"), 0u);
}

// Once the last mall screen has left the stack, the next one answers the commands.
TEST_F(MallStack, TheNextMallScreenAnswersAgain)
{
    openABC();
    stack->popToRootViewControllerAnimated(false);
    a.reset();
    b.reset();
    c.reset();
    app->runUntilIdle();
    EXPECT_FALSE(CreditWebViewController(server.url("/a")).getNavCon());
    auto again = open("/a");
    follow("/b?dbnewopen");
    EXPECT_EQ(stack->viewControllers().size(), 3u);
    EXPECT_NE(top(), again);
}

// A stack that went with its shell (logging in again) does not keep answering: the mall
// of the new stack steers the new stack.
TEST_F(MallStack, ANewStackIsNotSteeredByTheOldOne)
{
    openABC();
    a.reset();
    b.reset();
    c.reset();
    auto fresh = std::make_shared<BaseNavigationController>(std::make_shared<BaseViewController>());
    app->window()->setRootViewController(fresh);
    std::weak_ptr<BaseNavigationController> old = stack;
    stack = fresh;
    app->runUntilIdle();
    EXPECT_TRUE(old.expired());
    auto first = open("/a");
    follow("/b?dbnewopen");
    ASSERT_EQ(stack->viewControllers().size(), 3u);
    EXPECT_EQ(first->getNavCon(), stack);
}
