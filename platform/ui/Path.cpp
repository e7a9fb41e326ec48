/*
 * Builds closed outline paths for plain and rounded rectangles. A rounded rectangle is made of
 * four straight edges joined by quarter-circle arcs.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <numbers>

namespace platform {

Path Path::rect(const Rect& r)
{
    Path p;
    p.moveTo({ r.minX(), r.minY() }).lineTo({ r.maxX(), r.minY() }).lineTo({ r.maxX(), r.maxY() }).lineTo({ r.minX(), r.maxY() }).close();
    return p;
}

Path Path::roundedRect(const Rect& r, double radius)
{
    // The radius is clamped to half the shorter side: a 100×40 rectangle asked for radius 30 gets
    // 20, so its short sides become full semicircles.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    // A zero or negative radius falls back to the four-corner path.
    if (radius <= 0)
        return rect(r);
    constexpr double pi = std::numbers::pi;
    Path p;
    p.moveTo({ r.minX() + radius, r.minY() });
    p.lineTo({ r.maxX() - radius, r.minY() });
    // Each arc turns a quarter circle at one corner, in the order top-right, bottom-right,
    // bottom-left, top-left, from where the previous edge ended.
    p.arc({ r.maxX() - radius, r.minY() + radius }, radius, -pi / 2, 0);
    p.lineTo({ r.maxX(), r.maxY() - radius });
    p.arc({ r.maxX() - radius, r.maxY() - radius }, radius, 0, pi / 2);
    p.lineTo({ r.minX() + radius, r.maxY() });
    p.arc({ r.minX() + radius, r.maxY() - radius }, radius, pi / 2, pi);
    p.lineTo({ r.minX(), r.minY() + radius });
    p.arc({ r.minX() + radius, r.minY() + radius }, radius, pi, 3 * pi / 2);
    p.close();
    return p;
}

}
