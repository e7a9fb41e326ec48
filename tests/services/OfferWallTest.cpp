#include "ServicesFixture.h"

#include "platform/services/OfferWallViewController.h"
#include "platform/ui/UIDriver.h"

#include <functional>

using namespace platform;

using OfferWallTest = ServicesTest;

namespace {

class FailureCatcher : public OfferWall7Delegate {
public:
    void offerWallDidFail(const ServiceError& error) override { errors.push_back(error); }
    std::vector<ServiceError> errors;
};
}

TEST_F(OfferWallTest, WallOneShowsAndClosesWithCallbacksOnTheLoop)
{
    auto& wall = OfferWall1Client::shared();
    wall.launch("2d13db32e5e80297", "4f0908de72886d52");
    wall.setUserId(std::nullopt);
    wall.enable();
    std::vector<std::string> events;
    wall.showOffers(true, [&] { events.push_back("shown"); }, [&] { events.push_back("dismissed"); });
    EXPECT_TRUE(wall.isShowing());
    EXPECT_TRUE(events.empty());
    runLoop();
    EXPECT_EQ(events, (std::vector<std::string> { "shown" }));
    wall.closeWall();
    EXPECT_EQ(events.size(), 1u);
    runLoop();
    EXPECT_EQ(events, (std::vector<std::string> { "shown", "dismissed" }));
    EXPECT_EQ(wall.log().last("setUserId")->arguments["userId"], nullptr);
    EXPECT_EQ(wall.log().last("launch")->arguments["appSecret"].get<std::string>().find("4f0908de72886d52"), std::string::npos);
}

TEST_F(OfferWallTest, ScreenWallsRememberTheirScreenWeakly)
{
    auto screen = std::make_shared<ViewController>();
    {
        OfferWall2Client wall2("thozvI0JLmCYNMtLL3", "13800138000");
        wall2.presentOfferWall(screen, 1);
        OfferWall5Client::shared().start("90f34905a31bff8240c63898c5a26a30", std::nullopt);
        OfferWall5Client::shared().showOffers(screen);
    }
    EXPECT_TRUE(OfferWall2Client::isShowing());
    EXPECT_EQ(OfferWall2Client::presenter(), screen);
    EXPECT_EQ(OfferWall5Client::shared().presenter(), screen);
    EXPECT_EQ(OfferWall2Client::log().last("init")->arguments["userId"], "13800138000");
    EXPECT_EQ(OfferWall2Client::log().last("presentOfferWall")->arguments["type"], 1);

    screen.reset();
    EXPECT_EQ(OfferWall2Client::presenter(), nullptr) << "the wall must not keep the screen alive";
    OfferWall2Client::closeWall();
    EXPECT_FALSE(OfferWall2Client::isShowing());
}

TEST_F(OfferWallTest, WallSevenReportsFailureToALiveDelegateLater)
{
    auto delegate = std::make_shared<FailureCatcher>();
    OfferWall7Client wall("pt81wViCATnu9O7");
    wall.setUserId("13800138000");
    wall.setDelegate(delegate);
    wall.setStatusBarHidden(false);
    wall.setUpdateTime(0);

    OfferWall7Client::failNextShow({ 404, "no offers" });
    wall.showWall(false, false);
    EXPECT_TRUE(delegate->errors.empty());
    runLoop();
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].code, 404);
    EXPECT_FALSE(OfferWall7Client::isShowing());

    wall.showWall(false, false);
    EXPECT_TRUE(OfferWall7Client::isShowing());

    // A screen that is gone hears nothing.
    OfferWall7Client::failNextShow({ 500, "down" });
    wall.showWall(false, false);
    delegate.reset();
    runLoop();
    EXPECT_EQ(OfferWall7Client::log().names(),
        (std::vector<std::string> { "init", "setUserId", "setStatusBarHidden", "setUpdateTime", "showWall", "showWall", "showWall" }));
}

namespace {

class OfferWallOnScreen : public ServicesOnScreenTest {
protected:
    // The wall the person sees: the top presented screen, when it is a wall.
    std::shared_ptr<OfferWallViewController> wallOnScreen() const
    {
        std::shared_ptr<ViewController> top = root;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return std::dynamic_pointer_cast<OfferWallViewController>(top);
    }
    static void slide() { advance(std::chrono::microseconds(static_cast<long>(ViewController::presentationDuration * 1e6))); }
};

}

// Each client presents its wall over the app, where it stays until the person taps
// 关闭; the client then takes it away and, once it has gone, runs its close callback.
TEST_F(OfferWallOnScreen, WallStaysUntilClosedThenCallsBack)
{
    struct Case {
        const char* name;
        const char* title;
        bool overAnotherScreen; // the app already presents a screen of its own
        bool callsBack;         // the client takes a close callback
        std::function<void(ViewController&, std::function<void()> closed)> show;
        std::function<bool()> showing;
    };
    std::unique_ptr<OfferWall2Client> wall2;
    std::unique_ptr<OfferWall7Client> wall7;
    const Case cases[] = {
        { "wall 1", "有米积分墙", false, true, [](ViewController&, std::function<void()> closed) { OfferWall1Client::shared().showOffers(true, nullptr, std::move(closed)); },
            [] { return OfferWall1Client::shared().isShowing(); } },
        { "wall 1 over a presented screen", "有米积分墙", true, true, [](ViewController&, std::function<void()> closed) { OfferWall1Client::shared().showOffers(true, nullptr, std::move(closed)); },
            [] { return OfferWall1Client::shared().isShowing(); } },
        { "wall 2", "多盟积分墙", false, false, [&wall2](ViewController& from, std::function<void()>) {
             wall2 = std::make_unique<OfferWall2Client>("thozvI0JLmCYNMtLL3", "13800138000");
             wall2->presentOfferWall(from.sharedController(), 1); },
            [] { return OfferWall2Client::isShowing(); } },
        { "wall 5", "点乐积分墙", false, false, [](ViewController& from, std::function<void()>) { OfferWall5Client::shared().showOffers(from.sharedController()); },
            [] { return OfferWall5Client::shared().isShowing(); } },
        { "wall 7", "果盟积分墙", true, false, [&wall7](ViewController&, std::function<void()>) {
             wall7 = std::make_unique<OfferWall7Client>("pt81wViCATnu9O7");
             wall7->showWall(false, false); },
            [] { return OfferWall7Client::isShowing(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ViewController> from = root;
        if (c.overAnotherScreen) {
            from = std::make_shared<ViewController>();
            root->presentViewController(from, false);
        }
        int closed = 0;
        c.show(*from, [&closed] { ++closed; });
        slide();
        auto wall = wallOnScreen();
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->presentingViewController(), from.get());
        EXPECT_TRUE(UIDriver::findViewWithText(wall->view(), c.title));
        advance(std::chrono::minutes(10));
        EXPECT_TRUE(c.showing()) << "nothing closes a wall but the person";
        EXPECT_EQ(wallOnScreen(), wall);

        ASSERT_TRUE(UIDriver::tap(wall->closeButton()));
        EXPECT_FALSE(c.showing());
        runLoop();
        EXPECT_EQ(closed, 0) << "the wall is still sliding away";
        slide();
        runLoop();
        EXPECT_EQ(closed, c.callsBack ? 1 : 0);
        EXPECT_NE(wallOnScreen(), wall);
        EXPECT_FALSE(from->view()->isHidden());
        if (c.overAnotherScreen)
            root->dismissViewController(false);
        runLoop();
    }
}
