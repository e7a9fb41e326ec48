/*
 * Draws one dot per page and turns a finished tap into a one-page step. The page count and the
 * current page are clamped against each other, so the current page is always a valid index, or 0
 * when there are no pages. draw places the dots through dotRect, whose row width comes from
 * sizeForNumberOfPages.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/Painter.h"

#include <algorithm>

namespace platform {

PageControl::PageControl() = default;

PageControl::PageControl(const Rect& frame)
    : PageControl()
{
    setFrame(frame);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // Re-clamps the current page, so a shrinking count pulls it back into range.
    setCurrentPage(m_current);
}

void PageControl::setCurrentPage(int page)
{
    // With zero pages the range collapses to 0 ... 0.
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0)
        return { 0, 0 };
    // Example: 5 pages are 5 × 7 + 4 × 9 = 71 wide; the height is always 37.
    return { pages * dotDiameter + (pages - 1) * dotSpacing, 37 };
}

Rect PageControl::dotRect(int index) const
{
    double width = sizeForNumberOfPages(m_pages).width;
    // The row is centred in the bounds: with 5 pages, dot 0 starts 35.5 left of the middle.
    double x = bounds().midX() - width / 2 + index * (dotDiameter + dotSpacing);
    return { x, bounds().midY() - dotDiameter / 2, dotDiameter, dotDiameter };
}

void PageControl::draw(Painter& painter)
{
    if (m_pages <= 0 || (m_hidesForSinglePage && m_pages == 1))
        return;
    for (int i = 0; i < m_pages; ++i) {
        Rect dot = dotRect(i);
        // A full circle: the angle runs from 0 to 2π.
        painter.fillPath(Path().arc(dot.center(), dotDiameter / 2, 0, 6.283185307179586).close(), i == m_current ? m_currentTint : m_tint);
    }
}

void PageControl::didEndTracking(const Touch& touch, bool inside)
{
    if (!inside || m_pages <= 1)
        return;
    Point p = touch.locationInView(this);
    // A tap left of the middle goes back one page, and anywhere else goes forward one.
    int page = p.x < bounds().midX() ? m_current - 1 : m_current + 1;
    page = std::clamp(page, 0, m_pages - 1);
    // A tap past either end clamps back to the current page, and then no value-changed event is
    // sent.
    if (page == m_current)
        return;
    m_current = page;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string PageControl::debugDescription() const
{
    return View::debugDescription() + " page " + std::to_string(m_current) + "/" + std::to_string(m_pages);
}

}
