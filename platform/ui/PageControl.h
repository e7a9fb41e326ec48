#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A row of dots, one per page, the current one in its own colour. A tap on the left
// or right half moves one page that way and sends value-changed.
class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Kept within 0 ... pages - 1.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides) { m_hidesForSinglePage = hides; }
    const Color& pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const Color& c) { m_tint = c; }
    const Color& currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const Color& c) { m_currentTint = c; }

    static constexpr double dotDiameter = 7;
    static constexpr double dotSpacing = 9;
    Size sizeForNumberOfPages(int pages) const;
    // The dot's rectangle in the bounds.
    Rect dotRect(int index) const;
    void draw(Painter&) override;
    std::string debugDescription() const override;

protected:
    void didEndTracking(const Touch&, bool inside) override;

private:
    int m_pages { 0 };
    int m_current { 0 };
    bool m_hidesForSinglePage { false };
    Color m_tint = Color::gray(1, 0.2);
    Color m_currentTint = Color::white();
};

}
