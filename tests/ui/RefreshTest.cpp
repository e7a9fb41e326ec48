#include "tests/ui/UITest.h"

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIDriver.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class RefreshTest : public UITest {
protected:
    // A list at (0, 64), 320 by 400, holding `content` points.
    std::shared_ptr<ScrollView> makeList(double content)
    {
        auto list = std::make_shared<ScrollView>(Rect { 0, 64, 320, 400 });
        list->setContentSize({ 320, content });
        window->addSubview(list);
        return list;
    }
    // Drags the finger down by `by` points (negative: up) inside the list.
    static void pull(double by, bool lift = true)
    {
        Point start { 160, by > 0 ? 100.0 : 440.0 };
        UIDriver::touchDown(start);
        UIDriver::touchMove({ 160, start.y + by / 2 });
        UIDriver::touchMove({ 160, start.y + by });
        if (lift)
            UIDriver::touchUp({ 160, start.y + by });
    }
};

}

TEST_F(RefreshTest, PullingTheHeaderPastItsHeightStartsOneRefreshUntilItIsEnded)
{
    auto list = makeList(0); // an empty list still pulls
    int refreshes = 0;
    auto header = RefreshHeader::attach(*list, [&] { ++refreshes; });

    pull(120); // the content follows by half: 60 points, short of the 64 needed
    EXPECT_EQ(header->state(), RefreshState::Idle);
    advance(300ms);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    pull(200, false);
    EXPECT_EQ(list->contentOffset().y, -100);
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->statusText(), "松开刷新");
    UIDriver::touchUp({ 160, 300 });
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    advance(300ms);
    // The header stays in sight while the list loads.
    EXPECT_EQ(list->contentOffset().y, -RefreshView::height);
    EXPECT_EQ(list->contentInset().top, RefreshView::height);

    pull(200); // a pull while refreshing starts nothing new
    advance(300ms);
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(RefreshTest, ALaterAttachOnlyChangesTheActionAndBeginRefreshingCallsIt)
{
    auto list = makeList(1000);
    int first = 0, second = 0;
    auto header = RefreshHeader::attach(*list, [&] { ++first; });
    EXPECT_EQ(RefreshHeader::attach(*list, [&] { ++second; }), header);
    header->beginRefreshing();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list->contentOffset().y, -RefreshView::height);
    header->beginRefreshing();
    EXPECT_EQ(second, 1);
}

TEST_F(RefreshTest, PullingUpAtTheEndLoadsMore)
{
    for (double content : { 100.0, 1000.0 }) {
        SCOPED_TRACE(content);
        auto list = makeList(content);
        int loads = 0;
        auto footer = RefreshFooter::attach(*list, [&] { ++loads; });
        double end = list->maximumContentOffset().y;
        EXPECT_EQ(footer->frame().y(), std::max(content, 400.0));

        if (content > 400) {
            // A pull up in the middle of the list only scrolls.
            pull(-200);
            EXPECT_EQ(loads, 0);
            list->setContentOffset({ 0, end });
        }
        pull(-200);
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(footer->isRefreshing());
        advance(300ms);
        // The footer rests in sight below the content.
        EXPECT_EQ(list->contentOffset().y + 400, footer->frame().maxY());

        // More rows arrive, then the owner ends the refresh.
        list->setContentSize({ 320, content + 500 });
        footer->endRefreshing();
        EXPECT_EQ(list->contentInset().bottom, 0);
        EXPECT_EQ(footer->frame().y(), std::max(content + 500, 400.0));
        list->removeFromSuperview();
    }
}
