/*
 * Builds the text forms of rectangles and colours for test output. Also holds the affine
 * transform's longer operations: inversion, mapping a rectangle to the bounding box of its four
 * transformed corners, and a component-by-component tolerance check.
 */
#include "platform/ui/Geometry.h"

#include <cstdio>

namespace platform {

std::string Rect::description() const
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "{%g, %g, %g, %g}", origin.x, origin.y, size.width, size.height);
    return buffer;
}

std::string Color::description() const
{
    // Each channel is clamped to 0...1, then scaled and rounded: 0.5 gives 127.5, which lround
    // takes to 128. Alpha prints unscaled.
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "rgba(%d,%d,%d,%g)", channel(red), channel(green), channel(blue), alpha);
    return buffer;
}

AffineTransform AffineTransform::inverted() const
{
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12)
        return *this; // a flattened transform has no inverse; leave it as it is
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The new translation is minus the inverted linear part applied to (tx, ty). For
    // translation(5, 3) the determinant is 1, so this gives tx -5 and ty -3.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect AffineTransform::apply(const Rect& r) const
{
    Point corners[4] = { apply(Point { r.minX(), r.minY() }), apply(Point { r.maxX(), r.minY() }), apply(Point { r.minX(), r.maxY() }), apply(Point { r.maxX(), r.maxY() }) };
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    // Rotating {0, 0, 10, 5} by 90 degrees sends the corners to (0,0), (0,10), (-5,0) and (-5,10),
    // so the box is {-5, 0, 5, 10}.
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

bool AffineTransform::approximatelyEquals(const AffineTransform& o, double epsilon) const
{
    return approximatelyEqual(a, o.a, epsilon) && approximatelyEqual(b, o.b, epsilon) && approximatelyEqual(c, o.c, epsilon) && approximatelyEqual(d, o.d, epsilon) && approximatelyEqual(tx, o.tx, epsilon) && approximatelyEqual(ty, o.ty, epsilon);
}

}
