#include "ServicesFixture.h"

using namespace platform;

using OfferWallTest = ServicesTest;

namespace {
struct Screen {
};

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
    auto screen = std::make_shared<Screen>();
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
