/*
 * Lays the pictures out as full-width image views inside a paging scroll view. When looping with
 * two or more pictures, it puts a copy of the last picture before the first and a copy of the
 * first after the last, giving pictures + 2 pages. The Pager forwards scroll events: scrolling
 * moves the dots, dragging stops and restarts the repeating timer, and settling on a copy jumps
 * without animation to the real page it copies. Any change of picture source, placeholder or
 * looping rebuilds every page, returns to picture 0 and restarts the timer.
 */
#include "platform/ui/BannerCarousel.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace platform {

// Hears the inner scroll view. Owned by the carousel, so the back pointer is sound.
class BannerCarousel::Pager : public ScrollViewDelegate {
public:
    explicit Pager(BannerCarousel& owner)
        : m_owner(owner)
    {
    }
    void scrollViewDidScroll(ScrollView&) override { m_owner.updatePageControl(); }
    // A finger on the pictures holds the automatic paging back until it lets go.
    void scrollViewWillBeginDragging(ScrollView&) override { m_owner.stopTimer(); }
    void scrollViewDidEndDragging(ScrollView&, bool) override { m_owner.restartTimer(); }
    // A swipe coming to rest and an animated automatic turn both end in pageSettled, so both get
    // the wrap-around jump.
    void scrollViewDidEndDecelerating(ScrollView&) override { m_owner.pageSettled(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { m_owner.pageSettled(); }

private:
    BannerCarousel& m_owner;
};

BannerCarousel::BannerCarousel(const Rect& frame)
    : View(frame)
{
    setClipsToBounds(true);
    m_pager = std::make_shared<Pager>(*this);
    m_scrollView = std::make_shared<ScrollView>(bounds());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // m_pager keeps the delegate object alive alongside the carousel.
    m_scrollView->setDelegate(m_pager);
    addSubview(m_scrollView);
    m_pageControl = std::make_shared<PageControl>();
    m_pageControl->setHidesForSinglePage(true);
    // The dots take no touches, so taps on them are left to the carousel's tap recognizer.
    m_pageControl->setUserInteractionEnabled(false);
    addSubview(m_pageControl);
    m_tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { handleTap(); });
    addGestureRecognizer(m_tap);
}

void BannerCarousel::setImageURLs(std::vector<std::string> urls)
{
    // Only one picture source is kept at a time; setting URLs empties the names.
    m_imageURLs = std::move(urls);
    m_imageNames.clear();
    rebuildPages();
}

void BannerCarousel::setImageNames(std::vector<std::string> names)
{
    m_imageNames = std::move(names);
    m_imageURLs.clear();
    rebuildPages();
}

void BannerCarousel::setPlaceholderImage(ImagePtr image)
{
    m_placeholder = std::move(image);
    rebuildPages();
}

void BannerCarousel::setAutoScrollTimeInterval(double seconds)
{
    m_interval = seconds;
    restartTimer();
}

void BannerCarousel::setAutoScroll(bool on)
{
    m_autoScroll = on;
    restartTimer();
}

void BannerCarousel::setInfiniteLoop(bool on)
{
    m_infiniteLoop = on;
    rebuildPages();
}

int BannerCarousel::numberOfPages() const
{
    // URLs take precedence when there are any; otherwise the names are counted.
    return static_cast<int>(m_imageURLs.empty() ? m_imageNames.size() : m_imageURLs.size());
}

int BannerCarousel::pageCount() const
{
    int pictures = numberOfPages();
    if (pictures == 0)
        return 1; // the placeholder alone
    // For example, 3 looping pictures make 5 pages showing pictures 2, 0, 1, 2, 0. A single
    // picture gets no copies.
    return pictures > 1 && m_infiniteLoop ? pictures + 2 : pictures;
}

int BannerCarousel::firstRealPage() const
{
    return numberOfPages() > 1 && m_infiniteLoop ? 1 : 0;
}

int BannerCarousel::currentIndex() const
{
    int pictures = numberOfPages();
    double width = bounds().width();
    if (pictures == 0 || width <= 0)
        return 0;
    // Rounds the offset to the nearest page and clamps it to the existing pages, then removes the
    // leading copy and wraps. For 3 looping pictures, page 0 gives ((0-1)%3+3)%3 = 2 and page 4
    // gives 0. The added pictures keeps the result non-negative, because % keeps the sign of a
    // negative operand.
    int page = std::clamp(static_cast<int>(std::lround(m_scrollView->contentOffset().x / width)), 0, pageCount() - 1);
    return ((page - firstRealPage()) % pictures + pictures) % pictures;
}

std::vector<std::shared_ptr<ImageView>> BannerCarousel::pageImageViews() const
{
    int pictures = numberOfPages();
    std::vector<std::shared_ptr<ImageView>> views;
    // Skips the leading copy and stops after the real pictures or the built views, whichever runs
    // out first.
    for (int i = 0; i < pictures && i + firstRealPage() < static_cast<int>(m_pageViews.size()); ++i)
        views.push_back(m_pageViews[static_cast<std::size_t>(i + firstRealPage())]);
    return views;
}

void BannerCarousel::rebuildPages()
{
    // Old pages are taken out of the scroll view before the list drops them.
    for (auto& view : m_pageViews)
        view->removeFromSuperview();
    m_pageViews.clear();
    int pictures = numberOfPages();
    for (int page = 0; page < pageCount(); ++page) {
        auto view = std::make_shared<ImageView>();
        if (pictures == 0) {
            view->setImage(m_placeholder);
        } else {
            // Uses the same page-to-picture mapping as currentIndex, so each copy page shows the
            // picture it stands for.
            auto index = static_cast<std::size_t>(((page - firstRealPage()) % pictures + pictures) % pictures);
            if (!m_imageURLs.empty()) {
                view->setImageWithURL(m_imageURLs[index], m_placeholder);
            } else {
                auto image = Image::named(m_imageNames[index]);
                // A bundle name that yields no image shows the placeholder instead.
                view->setImage(image ? image : m_placeholder);
            }
        }
        m_scrollView->addSubview(view);
        m_pageViews.push_back(view);
    }
    // The dots count real pictures, never the copies.
    m_pageControl->setNumberOfPages(pictures);
    layoutPages();
    // The offset is set after layoutPages has sized the content, putting picture 0 in view.
    m_scrollView->setContentOffset({ firstRealPage() * bounds().width(), 0 });
    updatePageControl();
    restartTimer();
}

void BannerCarousel::layoutPages()
{
    Rect b = bounds();
    m_scrollView->setFrame(b);
    m_scrollView->setContentSize({ b.width() * pageCount(), b.height() });
    for (std::size_t page = 0; page < m_pageViews.size(); ++page)
        m_pageViews[page]->setFrame({ b.width() * static_cast<double>(page), 0, b.width(), b.height() });
    Size dots = m_pageControl->sizeForNumberOfPages(numberOfPages());
    // The dots are centred horizontally, 10 points above the bottom edge.
    m_pageControl->setFrame({ (b.width() - dots.width) / 2, b.height() - dots.height - 10, dots.width, dots.height });
}

void BannerCarousel::layoutSubviews()
{
    // The index is read before relayout, while the offset still matches the old width. It is then
    // restored at the new width: a 300-wide carousel showing page 2 at offset 600 moves to 800
    // when it becomes 400 wide.
    int index = currentIndex();
    layoutPages();
    m_scrollView->setContentOffset({ (index + firstRealPage()) * bounds().width(), 0 });
}

void BannerCarousel::didMoveToWindow()
{
    // Paging on by itself only makes sense while someone can see it.
    if (window())
        restartTimer();
    else
        stopTimer();
}

void BannerCarousel::pageSettled()
{
    int pictures = numberOfPages();
    double width = bounds().width();
    if (pictures > 1 && m_infiniteLoop && width > 0) {
        // On a copy at either end: jump to the picture it copies.
        auto page = std::lround(m_scrollView->contentOffset().x / width);
        // With 3 pictures and width 300, resting on page 0 (the copy of picture 2) jumps to 900,
        // which is page 3. Resting on page 4 (the copy of picture 0) jumps to 300.
        if (page <= 0)
            m_scrollView->setContentOffset({ pictures * width, 0 });
        else if (page >= pictures + 1)
            m_scrollView->setContentOffset({ width, 0 });
    }
    updatePageControl();
}

void BannerCarousel::updatePageControl()
{
    m_pageControl->setCurrentPage(currentIndex());
}

void BannerCarousel::restartTimer()
{
    // Stopping first means a restart never leaves two timers running. The timer does not repeat
    // with fewer than two pictures, outside a window, or with an interval of zero or less.
    stopTimer();
    if (!m_autoScroll || numberOfPages() < 2 || !window() || m_interval <= 0)
        return;
    // The tick holds only a weak pointer, so the timer never keeps the carousel alive and a late
    // tick does nothing.
    auto weak = weakThis<BannerCarousel>();
    m_timer.startRepeating(seconds(m_interval), [weak] {
        if (auto self = weak.lock())
            self->autoScrollTick();
    });
}

void BannerCarousel::stopTimer()
{
    m_timer.stop();
}

void BannerCarousel::autoScrollTick()
{
    double width = bounds().width();
    // A page still on its way (a very short interval, a swipe settling) is left alone.
    if (m_scrollView->isDragging() || m_scrollView->isScrollAnimating() || m_scrollView->isDecelerating() || width <= 0)
        return;
    // With looping, pageSettled moves off the end copy after each animated turn, so only a
    // non-looping carousel on its last page reaches the jump to page 0. That jump is unanimated,
    // so the dots are updated here.
    auto next = std::lround(m_scrollView->contentOffset().x / width) + 1;
    if (next >= pageCount()) {
        m_scrollView->setContentOffset({ 0, 0 });
        updatePageControl();
        return;
    }
    // The animated turn finishes through scrollViewDidEndScrollingAnimation, which runs
    // pageSettled.
    m_scrollView->setContentOffset({ static_cast<double>(next) * width, 0 }, true);
}

void BannerCarousel::handleTap()
{
    if (numberOfPages() == 0)
        return;
    // The protector keeps the carousel alive while the delegate runs, even if the delegate removes
    // it.
    auto protector = sharedView();
    if (auto delegate = m_delegate.lock())
        delegate->cycleScrollView(*this, currentIndex());
}

std::string BannerCarousel::debugDescription() const
{
    return View::debugDescription() + " page " + std::to_string(currentIndex()) + "/" + std::to_string(numberOfPages());
}

}
