#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class BannerCarousel;
class ImageView;
class PageControl;
class ScrollView;
class TapGestureRecognizer;

class BannerCarouselDelegate {
public:
    virtual ~BannerCarouselDelegate() = default;
    // A tap on the page of this index (0 is the first picture).
    virtual void cycleScrollView(BannerCarousel&, int index) = 0;
};

// A row of pictures that the user pages through by swiping, with page dots, moving on
// by itself every autoScrollTimeInterval seconds of the run loop's clock while it is in
// a window. Paging wraps around: after the last picture comes the first again, either
// way. Pictures come from URLs (through the image loader, the placeholder showing until
// they arrive) or from bundle names.
class BannerCarousel : public View {
public:
    explicit BannerCarousel(const Rect& frame);

    const std::vector<std::string>& imageURLs() const { return m_imageURLs; }
    void setImageURLs(std::vector<std::string>);
    const std::vector<std::string>& imageNames() const { return m_imageNames; }
    void setImageNames(std::vector<std::string>);
    const ImagePtr& placeholderImage() const { return m_placeholder; }
    void setPlaceholderImage(ImagePtr);

    double autoScrollTimeInterval() const { return m_interval; }
    // Starts the interval again from now.
    void setAutoScrollTimeInterval(double seconds);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool);
    bool infiniteLoop() const { return m_infiniteLoop; }
    void setInfiniteLoop(bool);

    std::shared_ptr<BannerCarouselDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<BannerCarouselDelegate> delegate) { m_delegate = std::move(delegate); }

    int numberOfPages() const;
    // The picture in sight (the nearest one while moving).
    int currentIndex() const;
    const std::shared_ptr<ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<PageControl>& pageControl() const { return m_pageControl; }
    // The image view showing each picture, in picture order.
    std::vector<std::shared_ptr<ImageView>> pageImageViews() const;

    static constexpr double defaultAutoScrollTimeInterval = 2;

    void layoutSubviews() override;
    void didMoveToWindow() override;
    std::string debugDescription() const override;

private:
    class Pager;
    friend class Pager;
    void rebuildPages();
    void layoutPages();
    // The scroll view's page that shows picture 0.
    int firstRealPage() const;
    int pageCount() const;
    void pageSettled();
    void updatePageControl();
    void restartTimer();
    void stopTimer();
    void autoScrollTick();
    void handleTap();

    std::vector<std::string> m_imageURLs;
    std::vector<std::string> m_imageNames;
    ImagePtr m_placeholder;
    double m_interval { defaultAutoScrollTimeInterval };
    bool m_autoScroll { true };
    bool m_infiniteLoop { true };
    std::weak_ptr<BannerCarouselDelegate> m_delegate;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<PageControl> m_pageControl;
    std::shared_ptr<Pager> m_pager;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    std::vector<std::shared_ptr<ImageView>> m_pageViews; // scroll view pages, wrap copies included
    // The automatic turn of the page; it stops with the carousel.
    Timer m_timer;
};

}
