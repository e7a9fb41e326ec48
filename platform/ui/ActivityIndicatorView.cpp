/*
 * Implements a spinner whose size and colour follow its style and whose look is recomputed from
 * the animation clock on each draw. startAnimating stamps a start time in seconds, draw turns the
 * time since then into which of twelve spokes is brightest, and stopAnimating and
 * setHidesWhenStopped together decide whether the view is hidden.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Painter.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

Color styleColor(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::Gray ? Color::gray(0.5) : Color::white();
}

double styleSide(ActivityIndicatorStyle style)
{
    // Large style gives a 37-point square and the other two 20; used both for the initial frame
    // and for sizeThatFits.
    return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}

}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(Rect { 0, 0, styleSide(style), styleSide(style) })
    , m_style(style)
    , m_color(styleColor(style))
{
    // Starts hidden because it starts stopped and hides-when-stopped defaults to true.
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorStyle style)
{
    m_style = style;
    m_color = styleColor(style);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    // Repeated calls keep the first start time, so the spin does not jump back to spoke 0.
    if (!m_animating)
        m_startedAt = static_cast<double>(Animator::nowMicros()) / 1e6;
    m_animating = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    double side = styleSide(m_style);
    return { side, side };
}

void ActivityIndicatorView::draw(Painter& painter)
{
    // Twelve spokes, the brightest one stepping round once a second while animating.
    Rect b = bounds();
    double side = std::min(b.width(), b.height());
    double outer = side / 2, inner = side / 4;
    int lead = 0;
    if (m_animating) {
        double elapsed = static_cast<double>(Animator::nowMicros()) / 1e6 - m_startedAt;
        // Twelve steps a second: after 1.5 s, fmod(18, 12) makes spoke 6 the lead; a clock reading
        // before the start is clamped to 0.
        lead = static_cast<int>(std::fmod(std::max(0.0, elapsed) * 12, 12));
    }
    for (int i = 0; i < 12; ++i) {
        // Spoke 3 lies at angle 0 and spoke 0 a quarter-turn back, each further spoke 30 degrees
        // on.
        double angle = (i - 3) * std::numbers::pi / 6;
        // The lead spoke keeps full alpha and each spoke behind it loses another twelfth of 0.8:
        // with lead 6, spoke 5 is one behind (about 0.933) and spoke 7 eleven behind (about
        // 0.267).
        double fade = 1 - ((lead - i + 12) % 12) / 12.0 * 0.8;
        Point from { b.midX() + std::cos(angle) * inner, b.midY() + std::sin(angle) * inner };
        Point to { b.midX() + std::cos(angle) * outer, b.midY() + std::sin(angle) * outer };
        painter.strokeLine(from, to, { m_color.withAlpha(m_color.alpha * fade), side / 12, {} });
    }
}

std::string ActivityIndicatorView::debugDescription() const
{
    return View::debugDescription() + (m_animating ? " animating" : " stopped");
}

}
