/*
 * Value types for layout and drawing: points, rectangles, edge insets, RGBA colours and 2-D affine
 * transforms. Rectangles read their edges through min/max, so a negative size still gives ordered
 * edges. Transforms compose with concat, where the receiver is applied first. The rotated, scaled
 * and translated helpers put the new step before the existing transform.
 */
#pragma once

#include "platform/foundation/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// Points, sizes and rectangles in points, with y growing downwards.
struct Point {
    double x { 0 };
    double y { 0 };
    bool operator==(const Point&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // With a negative width the origin is the right edge: {10, 0, -4, 2} spans x from 6 to 10, so
    // minX is 6 and maxX is 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return { midX(), midY() }; }
    // A negative size also counts as empty, so such a rectangle never intersects anything, though
    // contains() still finds points inside it.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open on the far edges, so two rectangles that touch never share a point.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& other) const
    {
        // The comparisons are strict, so rectangles that share only an edge do not intersect.
        return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() && other.minY() < maxY();
    }
    Rect intersection(const Rect& other) const
    {
        // No overlap gives the default rectangle, all zeros.
        if (!intersects(other))
            return {};
        double x0 = std::max(minX(), other.minX());
        double y0 = std::max(minY(), other.minY());
        return { x0, y0, std::min(maxX(), other.maxX()) - x0, std::min(maxY(), other.maxY()) - y0 };
    }
    Rect united(const Rect& other) const
    {
        // Empty rectangles are not skipped: uniting with a default Rect pulls the point (0, 0)
        // into the result.
        double x0 = std::min(minX(), other.minX());
        double y0 = std::min(minY(), other.minY());
        return { x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0 };
    }
    Rect offsetBy(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width, size.height }; }
    // The inset comes off both sides: {0, 0, 100, 50} inset by (10, 5) is {10, 5, 80, 40}.
    // Negative insets grow the rectangle.
    Rect insetBy(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy }; }
    bool operator==(const Rect&) const = default;
    std::string description() const;
};

struct EdgeInsets {
    double top { 0 };
    double left { 0 };
    double bottom { 0 };
    double right { 0 };
    bool operator==(const EdgeInsets&) const = default;
    // Works on the raw origin and size, not on the min/max edges.
    Rect apply(const Rect& r) const { return { r.x() + left, r.y() + top, r.width() - left - right, r.height() - top - bottom }; }
};

// Colour components and alpha in 0...1.
struct Color {
    double red { 0 };
    double green { 0 };
    double blue { 0 };
    // Alpha defaults to 0, so a default-constructed Color is clear.
    double alpha { 0 };

    // From 8-bit channels, the way the app states its colours.
    static Color rgb(int r, int g, int b, double a = 1) { return { r / 255.0, g / 255.0, b / 255.0, a }; }
    static Color fromComponents(double r, double g, double b, double a = 1) { return { r, g, b, a }; }
    static Color gray(double white, double a = 1) { return { white, white, white, a }; }
    static Color clear() { return { 0, 0, 0, 0 }; }
    static Color black() { return { 0, 0, 0, 1 }; }
    static Color white() { return { 1, 1, 1, 1 }; }
    static Color darkGray() { return gray(1.0 / 3); }
    static Color lightGray() { return gray(2.0 / 3); }
    static Color grayColor() { return gray(0.5); }
    // The platform's default tint: the blue of system buttons.
    static Color systemBlue() { return rgb(0, 122, 255); }

    Color withAlpha(double a) const { return { red, green, blue, a }; }
    bool isClear() const { return alpha <= 0; }
    bool operator==(const Color&) const = default;
    // "rgba(251,75,12,1)" with 8-bit channels rounded, for test output.
    std::string description() const;
};

// A 2-D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    double a { 1 };
    double b { 0 };
    double c { 0 };
    double d { 1 };
    double tx { 0 };
    double ty { 0 };

    static AffineTransform identity() { return {}; }
    // Positive angles turn clockwise on screen (y grows downwards).
    static AffineTransform rotation(double radians)
    {
        double cs = std::cos(radians), sn = std::sin(radians);
        // Maps (x, y) to (cos x - sin y, sin x + cos y); at a quarter turn that is (-y, x).
        return { cs, sn, -sn, cs, 0, 0 };
    }
    static AffineTransform scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }

    // `this` applied first, then `other`.
    AffineTransform concat(const AffineTransform& o) const
    {
        // This matrix multiplied by o's. translation(5, 0).concat(scale(2, 2)) gives a = 2 and tx
        // = 5 * 2 = 10, so (1, 0) goes to 12, matching (1, 0) to (6, 0) and then to (12, 0).
        return { a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty };
    }
    // The transform with a rotation / scale / move applied before it (the platform's
    // "rotate a transform" operations).
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }
    // The scale goes first: translation(10, 0).scaled(2, 2) maps (1, 0) to (2, 0), then to (12,
    // 0).
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform inverted() const;
    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // An exact comparison. rotation(2 pi) leaves a tiny nonzero b and c, so it is not reported as
    // the identity; approximatelyEquals allows for that.
    bool isIdentity() const { return *this == AffineTransform {}; }
    // atan2 gives a value in (-pi, pi]. For rotation(t) with t in that range, it returns t.
    double rotationAngle() const { return std::atan2(b, a); }
    // The lengths of the images of the unit x and y axes. A pure rotation gives 1 for both, and
    // scale(2, 3) gives 2 and 3.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    bool operator==(const AffineTransform&) const = default;
    bool approximatelyEquals(const AffineTransform& o, double epsilon = 1e-9) const;
};

// The tolerance is absolute, not scaled by the size of the operands, and a difference exactly
// equal to epsilon still counts as equal.
inline bool approximatelyEqual(double x, double y, double epsilon = 1e-9) { return std::fabs(x - y) <= epsilon; }

}
