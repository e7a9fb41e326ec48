/*
 * Checks that a screen which leaves the navigation stack before its server answer arrives is
 * freed, and that the late answer then changes nothing. Each case holds the replies, then pushes
 * and pops a screen inside a block so that only a weak pointer survives. It then releases the
 * replies and checks that no overlay is left up and the stack is back to its bare root.
 */
#include "tests/personal/PersonalTest.h"

#include "account/MoneyRecordController.h"
#include "account/MyInfoDetailController.h"
#include "account/PersonCenterController.h"
#include "account/SystemMessageController.h"

using namespace platform;
using namespace personal_test;

// The user goes back before the screen's answer comes: the answer finds no screen,
// and the spinner the screen showed does not stay behind.
TEST_F(PersonalScreens, AnswersThatComeAfterTheScreenLeftTouchNothing)
{
    // Each case makes its screen through a factory, so nothing in this static table keeps a screen
    // alive.
    static const struct {
        const char* name;
        std::function<std::shared_ptr<ViewController>()> make;
    } cases[] = {
        { "system messages", [] { return std::make_shared<SystemMessageController>(); } },
        { "points record", [] { return std::make_shared<MoneyRecordController>(); } },
        { "profile form", [] { return std::make_shared<MyInfoDetailController>(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // start() rebuilds the app and signs in again, so each case begins with a stack that holds
        // only the bare root.
        start();
        // Every answer waits until the screen is gone.
        server.setDefaultReply(json({ { "result", 10000 } }).heldUntilReleased("answers"));
        auto navigation = app->navigationController();
        std::weak_ptr<ViewController> screen;
        {
            // The only strong reference lives in this block, so once the pop drops the navigation
            // controller's reference, the weak pointer can expire.
            auto made = c.make();
            screen = made;
            navigation->pushViewController(made, false);
            navigation->popViewControllerAnimated(false);
        }
        // Runs the queued work so the pop completes and the requests the screen sent on load reach
        // the server.
        app->runUntilIdle();
        EXPECT_TRUE(screen.expired());
        // At least one held request proves the screen did ask before it went, so the release below
        // really delivers a late answer.
        EXPECT_GE(server.heldAt("answers"), 1u);
        server.release("answers");
        app->runUntilIdle();
        // Two seconds is past any fade or toast, so a spinner left behind by the dead screen would
        // still show here.
        app->advance(2s);
        EXPECT_FALSE(app->overlayShown());
        // One controller, the bare root from start(): the late answer pushed nothing.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
}

TEST_F(PersonalScreens, MallAddressAfterTheCentreLeftPushesNothing)
{
    start();
    server.replyToAction("getDuibaLoginUrl", json({ { "url", server.url("/mall") } }).heldUntilReleased());
    auto navigation = app->navigationController();
    std::weak_ptr<PersonCenterController> centre;
    {
        auto made = app->open(std::make_shared<PersonCenterController>());
        centre = made;
        // Row 4 of section 0 is the row that asks for the mall address; the centre is popped while
        // that answer is held.
        UIDriver::tap(made->tableView()->cellForRowAtIndexPath(IndexPath::forRow(4, 0)));
        navigation->popViewControllerAnimated(false);
    }
    app->runUntilIdle();
    EXPECT_TRUE(centre.expired());
    server.release(LoopbackServer::actionPath("getDuibaLoginUrl"));
    app->runUntilIdle();
    app->advance(200ms);
    // Exactly one request: popping the centre caused no retry.
    EXPECT_EQ(server.requestsToAction("getDuibaLoginUrl").size(), 1u);
    EXPECT_FALSE(app->overlayShown());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}
