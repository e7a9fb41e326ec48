/*
 * Builds and places the views of a navigation bar. showItem records the item, the back action and
 * the back title, then refresh rebuilds the shown title, left and right views from that item.
 * refresh adds them and forces a layout pass at once, and layoutSubviews centres each one on the
 * band below the status bar. The header's style and attribute setters call refresh too, so their
 * changes reach the title label straight away. draw only fills the bounds with backgroundFill.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {

namespace {
// Gap between the bar's edges and the left or right item, and between an item and the title's
// room.
constexpr double itemMargin = 8;
}

NavigationBar::NavigationBar()
    : View(Rect { 0, 0, Screen::mainBounds().width(), height })
{
}

// An explicit bar tint always wins; otherwise the bar style picks a dark or a light grey.
Color NavigationBar::backgroundFill() const
{
    if (m_barTintColor)
        return *m_barTintColor;
    return m_barStyle == BarStyle::Black ? Color::gray(0.1) : Color::gray(0.97);
}

TitleTextAttributes& NavigationBar::appearanceTitleTextAttributes()
{
    // One function-local static, so every bar reads and writes the same attributes.
    static TitleTextAttributes shared;
    return shared;
}

void NavigationBar::showItem(NavigationItem* item, std::function<void()> back, std::string backTitle)
{
    m_item = item;
    m_back = std::move(back);
    // An empty back title falls back to the bar's fixed default text.
    m_backTitle = backTitle.empty() ? std::string("返回") : std::move(backTitle);
    refresh();
}

void NavigationBar::refresh()
{
    // Views from the last refresh are detached only while this bar is still their superview, so a
    // title view that has since moved elsewhere is not pulled out of its new parent.
    for (auto* shown : { &m_shownTitle, &m_shownLeft, &m_shownRight }) {
        if (*shown && (*shown)->superview() == this)
            (*shown)->removeFromSuperview();
        shown->reset();
    }
    if (!m_item)
        return;
    if (m_item->titleView()) {
        m_shownTitle = m_item->titleView();
    } else if (!m_item->title().empty()) {
        // A label is built only when the item has no title view and a non-empty title; with
        // neither, the middle stays empty.
        auto label = std::make_shared<Label>();
        label->setText(m_item->title());
        const auto& shared = appearanceTitleTextAttributes();
        // Precedence is this bar's own attributes, then the shared appearance, then bold 17 (or
        // white on the black style, black otherwise).
        label->setFont(m_titleAttributes.font.value_or(shared.font.value_or(Font::boldSystemFont(17))));
        label->setTextColor(m_titleAttributes.color.value_or(shared.color.value_or(m_barStyle == BarStyle::Black ? Color::white() : Color::black())));
        label->setTextAlignment(TextAlignment::Center);
        Size fit = label->sizeThatFits({});
        // Starts at most the bar width less 160 points and 44 tall; layoutSubviews may widen it
        // later.
        label->setFrame({ 0, 0, std::min(fit.width, bounds().width() - 160), 44 });
        m_shownTitle = label;
    }
    if (auto left = m_item->leftBarButtonItem()) {
        m_shownLeft = left->view();
    } else if (m_back && !m_item->hidesBackButton()) {
        // The back button is created once and reused on every later refresh.
        if (!m_backButton) {
            auto button = std::make_shared<Button>(ButtonType::System);
            button->setFont(Font::systemFont(17));
            m_backButton = button;
        }
        auto button = std::static_pointer_cast<Button>(m_backButton);
        button->setTitle(m_backTitle);
        Size fit = button->sizeThatFits({});
        button->setFrame({ 0, 0, fit.width + 16, 30 });
        // Old targets are cleared first so repeated refreshes do not stack up several back
        // handlers on the one button.
        button->removeAllTargets();
        // Captures a copy of the back action rather than the bar, so the handler does not depend
        // on the bar's m_back afterwards.
        button->addTarget([back = m_back](Control&) { back(); }, ControlEvent::TouchUpInside);
        m_shownLeft = m_backButton;
    }
    if (auto right = m_item->rightBarButtonItem())
        m_shownRight = right->view();
    // Added left, right, then title, so the title sits above the items if they overlap.
    for (auto* shown : { &m_shownLeft, &m_shownRight, &m_shownTitle })
        if (*shown)
            addSubview(*shown);
    // Laid out now rather than on the next pass, so the views are in place as soon as refresh
    // returns.
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews()
{
    double w = bounds().width();
    // Centre of the band under the status bar: 20 + (64 − 20) / 2 = 42, so a 30-point back button
    // gets y = 27.
    double middle = statusBarHeight + (height - statusBarHeight) / 2;
    if (m_shownLeft) {
        Rect f = m_shownLeft->frame();
        m_shownLeft->setFrame({ itemMargin, middle - f.height() / 2, f.width(), f.height() });
    }
    if (m_shownRight) {
        Rect f = m_shownRight->frame();
        // Right-aligned with the same margin: on a 320-wide bar a 50-wide item starts at x = 262.
        m_shownRight->setFrame({ w - itemMargin - f.width(), middle - f.height() / 2, f.width(), f.height() });
    }
    if (m_shownTitle) {
        // A title view that is a label is given the width its text needs when its own
        // frame is narrower, within the room the bar items leave on either side of the
        // centre; it never shrinks below the frame it was given.
        if (auto* label = dynamic_cast<Label*>(m_shownTitle.get())) {
            // The wider of the two side items reserves the same room on both sides, keeping the
            // title centred. Example: w = 320, left item 60 wide, no right item: room = 320 − 2 ×
            // (8 + 68) = 168.
            double side = std::max(m_shownLeft ? m_shownLeft->frame().width() : 0.0, m_shownRight ? m_shownRight->frame().width() : 0.0);
            double room = w - 2 * (itemMargin + (side > 0 ? side + itemMargin : 0));
            Rect f = label->frame();
            double wanted = std::min(label->sizeThatFits({}).width, room);
            // Only ever widened; a label already wider than its text keeps its frame.
            if (wanted > f.width())
                label->setFrame({ f.x(), f.y(), wanted, f.height() });
        }
        // Centred on the bar, not on the space between the items.
        m_shownTitle->setCenter({ w / 2, middle });
    }
}

void NavigationBar::draw(Painter& painter)
{
    painter.fillRect(bounds(), backgroundFill());
}

}
