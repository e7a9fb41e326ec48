#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;
using platform::Rect;

namespace {

// The mall's pages draw their links in this blue.
const ShotImage::Rgb linkBlue { 0, 102, 204 };
// Where the mall screen's web view lies under its bar, in points.
constexpr double pageTop = 64;
constexpr double pageBottom = 568;

// A record page of 600 short rows, every tenth (the 5th, 15th, ...) a link.
std::string longPage()
{
    std::string html = "<title>兑换记录</title><body>";
    for (int row = 1; row <= 600; ++row)
        html += row % 10 == 5 ? "<p><a href=\"/row?n=" + std::to_string(row) + "\">商品 " + std::to_string(row) + "</a></p>" : "<p>第" + std::to_string(row) + "行</p>";
    return html + "</body>";
}

// For each line of pixels of the page, half a point high, whether a link is drawn on it.
std::vector<bool> linkLines(const ShotImage& shot)
{
    std::vector<bool> lines;
    for (double y = pageTop; y < pageBottom; y += 0.5)
        lines.push_back(shot.count(linkBlue, Rect { 0, y, 320, 0.5 }) > 0);
    return lines;
}

// The first line with a link on it below the given height, as a height in points.
double firstLinkBelow(const std::vector<bool>& lines, double height)
{
    for (std::size_t i = static_cast<std::size_t>((height - pageTop) * 2); i < lines.size(); ++i)
        if (lines[i])
            return pageTop + static_cast<double>(i) / 2;
    return 0;
}

class LongPageWindow : public DesktopAppFixture {
protected:
    // The links of the shot now lie `moved` points higher than in the one before; a link
    // must lie where the two overlap, or any two shots without links there would do.
    ::testing::AssertionResult movedUp(const std::vector<bool>& before, const std::vector<bool>& after, double moved)
    {
        auto shift = static_cast<std::size_t>(moved * 2);
        if (shift >= before.size() || std::count(after.begin(), after.end() - static_cast<std::ptrdiff_t>(shift), true) == 0)
            return ::testing::AssertionFailure() << "no link shows where the shots overlap";
        for (std::size_t i = 0; i + shift < before.size(); ++i)
            if (after[i] != before[i + shift])
                return ::testing::AssertionFailure() << "at " << pageTop + static_cast<double>(i) / 2 << " points the page is not the one before moved up by " << moved;
        return ::testing::AssertionSuccess();
    }
};

}

// A long page at the window moves under the mouse's wheel, 40 points a notch, and with a
// drag; a click then lands on the link drawn under it, one that lay below the window
// when the page came.
TEST_F(LongPageWindow, TheWheelAndADragScrollTheMallsRecordPage)
{
    LoopbackServer server;
    server.replyToAction("getDuibaLoginUrl", ScriptedReply::jsonOf(platform::Value { { "url", server.url("/long") } }));
    server.reply("/long", { 200, "text/html; charset=utf-8", longPage() });
    server.reply("/row", { 200, "text/html; charset=utf-8", "<title>商品</title><p>商品</p>" });
    storeSignedIn("13700000000");
    ASSERT_TRUE(launch(server.appBaseURL()));

    ASSERT_TRUE(click({ 296, 42 })); // the personal centre
    // The centre is in place once the gift icon of its 我的兑换 row shows.
    const ShotImage::Rgb iconOrange { 251, 75, 12 };
    bool centre = false;
    for (int shot = 0; shot < 100 && !centre; ++shot) {
        auto image = screenshot();
        ASSERT_TRUE(image && image->isLoaded()) << everything();
        centre = image->count(iconOrange, Rect { 20, 320, 20, 26 }) > 200;
    }
    ASSERT_TRUE(centre) << "the personal centre never showed\n" << everything();
    ASSERT_TRUE(click({ 80, 333 })); // 我的兑换
    ASSERT_TRUE(server.waitForRequestTo("/long", ChildProcess::patience)) << everything();
    // The page is in place, not sliding in, once its links begin at the left margin.
    std::vector<bool> top;
    for (int shot = 0; shot < 100 && top.empty(); ++shot) {
        auto image = screenshot();
        ASSERT_TRUE(image && image->isLoaded()) << everything();
        if (image->count(linkBlue, Rect { 0, pageTop, 60, pageBottom - pageTop }) > 0)
            top = linkLines(*image);
    }
    ASSERT_FALSE(top.empty()) << "the page never showed\n" << everything();

    ASSERT_TRUE(xdotool({ "mousemove", "--window", m_window, "--sync", pixels(160), pixels(300) }));
    // Eight notches bring the link of row 15 (377 points down the page) to the top.
    for (int notch = 0; notch < 8; ++notch)
        ASSERT_TRUE(xdotool({ "click", "5" }));
    auto wheeled = screenshot();
    ASSERT_TRUE(wheeled && wheeled->isLoaded()) << everything();
    auto afterWheel = linkLines(*wheeled);
    EXPECT_TRUE(movedUp(top, afterWheel, 320));

    // And the drag that of row 25 (623 points down).
    ASSERT_TRUE(swipe({ 160, 450 }, { 160, 200 }));
    auto dragged = screenshot();
    ASSERT_TRUE(dragged && dragged->isLoaded()) << everything();
    auto afterDrag = linkLines(*dragged);
    EXPECT_TRUE(movedUp(afterWheel, afterDrag, 250));

    // The page's first screen shows the links of rows 5 and 15; the one clicked now, that
    // of row 35, lay further down.
    double link = firstLinkBelow(afterDrag, pageTop + 100);
    ASSERT_GT(link, 0) << "no link shows below the page's top";
    ASSERT_TRUE(click({ 40, link + 4 }));
    ASSERT_TRUE(server.waitForRequestTo("/row", ChildProcess::patience)) << everything();
    auto followed = server.requestsTo("/row");
    ASSERT_EQ(followed.size(), 1u);
    int row = std::stoi(followed[0].target.substr(followed[0].target.find("n=") + 2));
    EXPECT_GE(row, 25) << followed[0].target;

    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    expectEnd(0, "");
}
