/*
 * Builds a full-window sheet from two subviews: a dimmed backdrop that catches taps and a white
 * panel held just below the bottom edge. showIn sizes both to the window, adds the sheet and
 * animates the panel up while the backdrop fades in; dismiss sets m_dismissing, cuts off touches
 * and the keyboard, animates the reverse and then removes the sheet. The flag is checked by the
 * backdrop tap, showIn and dismiss, so once leaving begins nothing restarts it.
 */
#include "platform/ui/SheetView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {

SheetView::SheetView()
    : View(Screen::mainBounds())
{
    setTakesKeyboard(true);
    m_backdrop = std::make_shared<View>(bounds());
    m_backdrop->setBackgroundColor(Color::black());
    m_backdrop->setAlpha(backdropAlpha);
    m_backdrop->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) {
        if (m_dismissing || !m_onBackdropTap)
            return;
        auto protector = sharedView();
        // The handler is copied first, so one that replaces itself does not destroy the function
        // while it runs.
        auto handler = m_onBackdropTap;
        handler();
    }));
    addSubview(m_backdrop);
    // The panel starts zero high at the bottom edge; a subclass sets its height, which showIn
    // keeps.
    m_panel = std::make_shared<View>(Rect { 0, bounds().height(), bounds().width(), 0 });
    m_panel->setBackgroundColor(Color::white());
    addSubview(m_panel);
}

void SheetView::showIn(Window& window)
{
    auto self = sharedView();
    // Without a shared pointer the sheet cannot be handed to the window.
    if (!self || m_dismissing)
        return;
    Rect area = window.bounds();
    setFrame(area);
    m_backdrop->setFrame(bounds());
    double height = m_panel->bounds().height();
    m_panel->setFrame({ 0, area.height(), area.width(), height });
    window.addSubview(self);
    // Starts clear so the animation fades it in to backdropAlpha.
    m_backdrop->setAlpha(0);
    View::animateWithDuration(slideDuration, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::EaseOut), [this, area, height] {
        m_backdrop->setAlpha(backdropAlpha);
        m_panel->setFrame({ 0, area.height() - height, area.width(), height });
    });
}

void SheetView::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    setUserInteractionEnabled(false);
    setTakesKeyboard(false);
    auto self = sharedView();
    // Outside a window there is nothing to animate, so the sheet leaves at once.
    if (!self || !window()) {
        removeFromSuperview();
        return;
    }
    // The sheet may be running the very tap that dismissed it (one of its buttons): it
    // stays alive until it has slid off.
    Rect area = bounds();
    View::animateWithDuration(slideDuration, 0, ViewAnimationOptions::withCurve(ViewAnimationCurve::EaseIn), [this, area] {
        m_backdrop->setAlpha(0);
        m_panel->setFrame({ 0, area.height(), area.width(), m_panel->bounds().height() });
    }, [self](bool) { self->removeFromSuperview(); });
}

std::string SheetView::debugDescription() const
{
    // A set name replaces the generic description.
    return (m_name.empty() ? View::debugDescription() : m_name) + (m_dismissing ? " leaving" : "");
}

}
