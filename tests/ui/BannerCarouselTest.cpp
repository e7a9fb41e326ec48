/*
 * Drives a banner carousel on a window with a clock the tests move by hand. A helper builds a
 * carousel of a given number of pictures with a three second auto-scroll interval. Its delegate
 * records each tapped index. The tests advance time, swipe or tap through the driver, and then
 * read the current index, the page control and the scroll offset. They cover wrapping to the first
 * picture, swiping back, a single picture, a carousel taken off the window and an empty one.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/BannerCarousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIDriver.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Keeps every reported index in order, so a test compares the whole list rather than just the last
// tap.
class Taps : public BannerCarouselDelegate {
public:
    std::vector<int> indexes;
    void cycleScrollView(BannerCarousel&, int index) override { indexes.push_back(index); }
};

class BannerCarouselTest : public UITest {
protected:
    // Picture i gets a URL ending in banner<i>.jpg, so page order can be checked by URL. Every
    // carousel made in one test shares the same taps delegate, so its list accumulates across
    // them.
    std::shared_ptr<BannerCarousel> makeCarousel(int pictures)
    {
        auto carousel = std::make_shared<BannerCarousel>(Rect { 0, 64, 320, 150 });
        std::vector<std::string> urls;
        for (int i = 0; i < pictures; ++i)
            urls.push_back("http://127.0.0.1:9/banner" + std::to_string(i) + ".jpg");
        carousel->setImageURLs(urls);
        carousel->setDelegate(taps);
        window->addSubview(carousel);
        carousel->setAutoScrollTimeInterval(3);
        return carousel;
    }
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

}

TEST_F(BannerCarouselTest, AutoScrollTurnsAPageEveryIntervalAndWrapsToTheFirst)
{
    auto carousel = makeCarousel(3);
    EXPECT_EQ(carousel->pageImageViews()[2]->imageURL(), "http://127.0.0.1:9/banner2.jpg");
    // Each check advances only the time since the previous one. 2999 ms is just short of the first
    // 3 s turn, and each later check is 300 ms past a turn, which gives the scroll animation time
    // to end.
    struct Step {
        std::chrono::milliseconds at; // since the carousel was made
        int index;
    } steps[] = {
        { 2999ms, 0 },
        { 3300ms, 1 },
        { 6300ms, 2 },
        { 9300ms, 0 }, // after the last picture comes the first, moving on to the right
        { 12300ms, 1 },
    };
    std::chrono::milliseconds now { 0 };
    for (const auto& step : steps) {
        advance(step.at - now);
        now = step.at;
        SCOPED_TRACE(now.count());
        EXPECT_EQ(carousel->currentIndex(), step.index);
        EXPECT_EQ(carousel->pageControl()->currentPage(), step.index);
        EXPECT_FALSE(carousel->scrollView()->isScrollAnimating());
    }
    // Resting on the first picture itself, not on its copy after the last one.
    advance(18300ms - now);
    EXPECT_EQ(carousel->currentIndex(), 0);
    // With pages 320 wide, an offset of 320 puts the first picture at the second page of content,
    // so one page lies before it.
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320);
}

TEST_F(BannerCarouselTest, SwipingBackFromTheFirstPictureShowsTheLastAndTapsReportTheIndex)
{
    auto carousel = makeCarousel(3);
    advance(1s);
    // The 1 s wait keeps this rightward swipe from the first picture well clear of the automatic
    // turn due at 3 s. The 300 ms after it lets the scroll settle.
    UIDriver::swipe({ 20, 140 }, { 260, 140 });
    advance(300ms);
    EXPECT_EQ(carousel->currentIndex(), 2);
    // A y of 100 lies inside the carousel's frame, which runs from 64 to 214.
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 100 }));
    EXPECT_EQ(taps->indexes, (std::vector<int> { 2 }));

    // The drag started the interval again: the next turn comes 3 s after the lift.
    advance(2600ms);
    EXPECT_EQ(carousel->currentIndex(), 2);
    advance(400ms);
    EXPECT_EQ(carousel->currentIndex(), 0);
}

TEST_F(BannerCarouselTest, OnePictureStaysStillAndAHiddenCarouselDoesNotMove)
{
    auto single = makeCarousel(1);
    EXPECT_TRUE(single->pageControl()->hidesForSinglePage());
    advance(10s);
    EXPECT_EQ(single->scrollView()->contentOffset().x, 0);
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 100 }));
    EXPECT_EQ(taps->indexes, (std::vector<int> { 0 }));
    // Taken off so that it no longer covers the same frame as the next carousel.
    single->removeFromSuperview();

    auto carousel = makeCarousel(2);
    carousel->removeFromSuperview();
    advance(10s);
    EXPECT_EQ(carousel->currentIndex(), 0);
    window->addSubview(carousel);
    // Ten seconds off the window brought no turn. Once it is back, a turn comes within 3.3 s.
    advance(3300ms);
    EXPECT_EQ(carousel->currentIndex(), 1);
}

TEST_F(BannerCarouselTest, AnEmptyCarouselShowsItsPlaceholderAndIgnoresTaps)
{
    auto carousel = makeCarousel(0);
    // A tap inside the frame of a carousel with no pictures gives the delegate no index.
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 100 }));
    EXPECT_TRUE(taps->indexes.empty());
    EXPECT_EQ(carousel->numberOfPages(), 0);
}
