#include "tests/profit/ProfitFixture.h"

#include "account/PersonCenterController.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Animation.h"
#include "rewards/CreditWebViewController.h"
#include "tests/support/HeapInUse.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace {

// The mall's way in from the profit tab and from the personal centre, and back, with a
// renderer drawing the frames as the window does.
class LeavingTheMall : public ProfitTab {
protected:
    // A screen and every view under it, held weakly.
    struct HeldWeakly {
        std::weak_ptr<ViewController> screen;
        std::vector<std::weak_ptr<View>> views;
        void hold(const std::shared_ptr<View>& view)
        {
            views.push_back(view);
            for (const auto& child : view->subviews())
                hold(child);
        }
        std::size_t alive() const
        {
            return static_cast<std::size_t>(std::count_if(views.begin(), views.end(), [](const auto& view) { return !view.expired(); })) + !screen.expired();
        }
    };

    void SetUp() override
    {
        server.reply("/mall", ScriptedReply(200, "text/html; charset=utf-8",
                                  "<html><head><title>积分商城</title></head><body><p>我的积分:300</p><a href=\"/mall/item\">视频会员月卡</a></body></html>"));
        launch();
    }

    // One frame each display refresh, the first `offset` after the last step, for `count`
    // frames or, with none, until nothing moves on screen. A window's frames fall anywhere
    // in an animation, so each round takes another offset.
    ::testing::AssertionResult drawFrames(microseconds offset, int count = 0)
    {
        app->advance(offset);
        // Ten seconds of frames at most.
        for (int frame = 0; frame < (count ? count : 600); ++frame) {
            renderer.render(*app->window());
            if (!count && !Animator::shared().isAnimating() && !Renderer::hasTimeDrivenContent(*app->window()))
                return ::testing::AssertionSuccess();
            app->advance(Animator::frameInterval);
        }
        if (count)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "still moving after 600 frames\n" << app->describeScreen();
    }

    // In by `enter` and back by the bar's back button. The mall's address waits at the
    // server while the status overlay pops in; then the overlay fades and the mall shows.
    ::testing::AssertionResult round(const std::function<bool()>& enter, HeldWeakly* held)
    {
        microseconds offset((++m_rounds * 1237) % 16667);
        std::size_t depth = profitStack()->viewControllers().size();
        server.replyToAction("getDuibaLoginUrl", json("{\"url\":\"" + server.url("/mall") + "\"}").heldUntilReleased());
        if (!enter())
            return ::testing::AssertionFailure() << "no way into the mall\n" << app->describeScreen();
        if (app->overlayText() != "加载中")
            return ::testing::AssertionFailure() << "no overlay while the address comes\n" << app->describeScreen();
        auto drawn = drawFrames(offset, 12);
        server.release(path("getDuibaLoginUrl"));
        app->runUntilIdle();
        if (drawn)
            drawn = drawFrames(offset);
        if (!drawn)
            return drawn;
        auto mall = std::dynamic_pointer_cast<CreditWebViewController>(profitStack()->viewControllers().back());
        if (!mall || mall->title() != "积分商城")
            return ::testing::AssertionFailure() << "the mall's page is not on show\n" << app->describeScreen();
        if (held) {
            held->screen = mall;
            held->hold(mall->view());
        }
        mall.reset();
        if (!app->tapPoint({ 30, 42 }))
            return ::testing::AssertionFailure() << "no back button\n" << app->describeScreen();
        if (drawn = drawFrames(offset); !drawn)
            return drawn;
        if (profitStack()->viewControllers().size() != depth || app->overlayShown())
            return ::testing::AssertionFailure() << "not back where the round began\n" << app->describeScreen();
        return ::testing::AssertionSuccess();
    }

    Renderer renderer { TestApp::screen568, 2 };
    int m_rounds { 0 };
};

}

// Round after round into the mall and back, as a user at the window goes: the mall
// screen that was left goes with every view it had, and the rounds keep nothing of what
// they drew (the overlay's text passes through another scale at each frame).
TEST_F(LeavingTheMall, GivesBackTheScreenAndWhatItsFramesDrew)
{
    static const struct {
        const char* name;
        bool fromCentre;
    } cases[] = {
        { "兑换 on the profit tab", false },
        { "我的兑换 in the personal centre", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromCentre) {
            ASSERT_TRUE(app->tapPoint({ 296, 42 }));
            ASSERT_TRUE(drawFrames(0us));
            ASSERT_TRUE(std::dynamic_pointer_cast<PersonCenterController>(profitStack()->viewControllers().back())) << app->describeScreen();
        }
        auto enter = [&] { return c.fromCentre ? app->tapText("我的兑换") : app->tapTag(MyMiddleView::mallTag, panel()); };

        HeldWeakly left;
        ASSERT_TRUE(round(enter, &left));
        ASSERT_GE(left.views.size(), 3u); // its view, the page and the page's spinner
        EXPECT_EQ(left.alive(), 0u) << "of the screen and its " << left.views.size() << " views";

        // What any round sets up once (fonts, pictures, connections) is in place by now.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(round(enter, nullptr));
        auto before = static_cast<long long>(testing_support::heapInUse());
        constexpr int rounds = 12;
        for (int i = 0; i < rounds; ++i)
            ASSERT_TRUE(round(enter, nullptr));
        long long kept = static_cast<long long>(testing_support::heapInUse()) - before;
        // A font made and kept for each scale the overlay passed through comes to
        // hundreds of kilobytes a round.
        EXPECT_LT(kept, 1 << 20) << "bytes kept over " << rounds << " rounds";
    }
}
