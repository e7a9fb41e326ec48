/*
 * Draws each pictogram onto a PictureCanvas from fractions of the box it is given. The helpers
 * at() and strokeFor() turn those fractions into points and a line weight, so every coordinate and
 * the default stroke grow with the box. Most shapes use the canvas's own fill, stroke, line, ring
 * and polygon calls; person builds its shoulders on the raw cairo context instead. Lock, wallet
 * and wheel cut their small details in white over the ink, and people draws its faded back figure
 * first so the front one covers the overlap.
 */
#include "tools/make-images/pictures/Pictograms.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pictures {

namespace {

// The stroke for a pictogram of that side.
double strokeFor(const Box& box)
{
    // Take 9% of the shorter side, but never less than 1.2 points: a 20-point square gets 1.8, and
    // a 10-point one would get 0.9, which is raised to 1.2.
    return std::max(1.2, std::min(box.width, box.height) * 0.09);
}

// A point of the square by fractions of its side.
Spot at(const Box& box, double fx, double fy)
{
    // fx and fy run from 0 at the box's left and top edges to 1 at its right and bottom; x and y
    // scale separately, so a box that is not square stretches the shape.
    return { box.x + box.width * fx, box.y + box.height * fy };
}

}

// The head is a disc centred 30% down the box with a radius of 0.2 of the width.
void Pictograms::person(PictureCanvas& c, const Box& b, const Ink& ink)
{
    c.disc(at(b, 0.5, 0.3), b.width * 0.2, ink);
    // Shoulders: the top half of an ellipse.
    cairo_t* cr = c.cairo();
    cairo_save(cr);
    cairo_new_path(cr);
    // The ellipse is centred 98% of the way down the box, so only its upper half, the arc from pi
    // to 2 pi in cairo's y-down frame, lies inside the box. The scale turns the unit circle into
    // half-axes of 0.4 of the width and 0.42 of the height.
    cairo_translate(cr, b.x + b.width * 0.5, b.y + b.height * 0.98);
    cairo_scale(cr, b.width * 0.4, b.height * 0.42);
    cairo_arc(cr, 0, 0, 1, std::numbers::pi, 2 * std::numbers::pi);
    cairo_close_path(cr);
    // Cairo keeps path points in device space, so restoring the matrix before the fill leaves the
    // stretched outline in place while the fill itself uses the normal state.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, ink.alpha);
    cairo_fill(cr);
}

void Pictograms::people(PictureCanvas& c, const Box& b, const Ink& ink)
{
    // The back figure sits to the right and higher, at 55% of the ink's alpha.
    person(c, { b.x + b.width * 0.3, b.y + b.height * 0.05, b.width * 0.7, b.height * 0.85 }, ink.withAlpha(ink.alpha * 0.55));
    person(c, { b.x, b.y + b.height * 0.15, b.width * 0.75, b.height * 0.85 }, ink);
}

void Pictograms::phone(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    Box body { b.x + b.width * 0.25, b.y + b.height * 0.06, b.width * 0.5, b.height * 0.88 };
    // The phone's corners are rounded by 10% of the width.
    c.stroke(body, ink, s, b.width * 0.1);
    c.line(at(b, 0.42, 0.8), at(b, 0.58, 0.8), ink, s);
}

void Pictograms::lock(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.fill({ b.x + b.width * 0.18, b.y + b.height * 0.44, b.width * 0.64, b.height * 0.5 }, ink, b.width * 0.08);
    // The shackle's arc runs clockwise from the left side over the top to the right side; its ends
    // at x 0.3 and 0.7 are carried down by the two short lines to the body, which starts 44% of
    // the way down.
    c.arc(at(b, 0.5, 0.42), b.width * 0.2, -90, 90, ink, s);
    c.line(at(b, 0.3, 0.42), at(b, 0.3, 0.46), ink, s);
    c.line(at(b, 0.7, 0.42), at(b, 0.7, 0.46), ink, s);
    // The keyhole is always white, whatever the ink.
    c.disc(at(b, 0.5, 0.66), b.width * 0.06, Ink::rgb(255, 255, 255));
}

void Pictograms::envelope(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.stroke({ b.x + b.width * 0.06, b.y + b.height * 0.2, b.width * 0.88, b.height * 0.6 }, ink, s, b.width * 0.06);
    c.polyline({ at(b, 0.12, 0.28), at(b, 0.5, 0.56), at(b, 0.88, 0.28) }, ink, s);
}

void Pictograms::coin(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    // Setting the radius to 0.45 of the width minus half the stroke keeps the ring's outer edge at
    // 0.45 of the width, inside the box.
    c.ring(b.centre(), b.width * 0.45 - s / 2, ink, s);
    // The yuan sign drawn as lines, so it keeps its weight at every size.
    c.polyline({ at(b, 0.33, 0.26), at(b, 0.5, 0.5), at(b, 0.67, 0.26) }, ink, s);
    c.line(at(b, 0.5, 0.5), at(b, 0.5, 0.78), ink, s);
    // The two bars of the sign are drawn at 0.9 of the stroke, a little thinner than the V and the
    // stem.
    c.line(at(b, 0.34, 0.52), at(b, 0.66, 0.52), ink, s * 0.9);
    c.line(at(b, 0.34, 0.65), at(b, 0.66, 0.65), ink, s * 0.9);
}

void Pictograms::wallet(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.stroke({ b.x + b.width * 0.06, b.y + b.height * 0.22, b.width * 0.88, b.height * 0.64 }, ink, s, b.width * 0.1);
    c.line(at(b, 0.2, 0.22), at(b, 0.72, 0.08), ink, s);
    // The clasp tab pokes out from the wallet's right edge, and a white dot sits on it.
    c.fill({ b.x + b.width * 0.6, b.y + b.height * 0.44, b.width * 0.34, b.height * 0.2 }, ink, b.width * 0.05);
    c.disc(at(b, 0.72, 0.54), b.width * 0.045, Ink::rgb(255, 255, 255));
}

void Pictograms::gift(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.fill({ b.x + b.width * 0.1, b.y + b.height * 0.34, b.width * 0.8, b.height * 0.18 }, ink, b.width * 0.03);
    // The body starts at 0.5 of the height, just inside the lid band that ends at 0.52, so no gap
    // shows between them.
    c.stroke({ b.x + b.width * 0.16, b.y + b.height * 0.5, b.width * 0.68, b.height * 0.44 }, ink, s, b.width * 0.03);
    c.line(at(b, 0.5, 0.34), at(b, 0.5, 0.94), ink, s);
    // The bow.
    c.ring(at(b, 0.38, 0.22), b.width * 0.1, ink, s * 0.9);
    c.ring(at(b, 0.62, 0.22), b.width * 0.1, ink, s * 0.9);
}

void Pictograms::record(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.stroke({ b.x + b.width * 0.16, b.y + b.height * 0.06, b.width * 0.68, b.height * 0.88 }, ink, s, b.width * 0.08);
    for (double y : { 0.3, 0.5, 0.7 })
        c.line(at(b, 0.32, y), at(b, 0.68, y), ink, s * 0.85);
}

void Pictograms::question(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    c.ring(b.centre(), b.width * 0.45 - s / 2, ink, s);
    // The hook runs clockwise from just left of straight up round the right side to about half-way
    // down the box. The short line and the dot below it form the stem and the point.
    c.arc(at(b, 0.5, 0.4), b.width * 0.13, -80, 150, ink, s);
    c.line(at(b, 0.5, 0.56), at(b, 0.5, 0.6), ink, s);
    c.disc(at(b, 0.5, 0.74), s * 0.65, ink);
}

void Pictograms::bolt(PictureCanvas& c, const Box& b, const Ink& ink)
{
    // The seven points trace the zigzag outline once, and polygon closes the shape back to the
    // top.
    c.polygon({ at(b, 0.58, 0.04), at(b, 0.2, 0.56), at(b, 0.46, 0.56), at(b, 0.38, 0.96), at(b, 0.8, 0.42), at(b, 0.54, 0.42), at(b, 0.66, 0.04) }, ink);
}

void Pictograms::share(PictureCanvas& c, const Box& b, const Ink& ink)
{
    double s = strokeFor(b);
    Spot left = at(b, 0.24, 0.5), top = at(b, 0.74, 0.2), bottom = at(b, 0.74, 0.8);
    // Both links are drawn before the discs, so the discs cover the line ends.
    c.line(left, top, ink, s);
    c.line(left, bottom, ink, s);
    for (Spot p : { left, top, bottom })
        c.disc(p, b.width * 0.14, ink);
}

void Pictograms::chat(PictureCanvas& c, const Box& b, const Ink& ink)
{
    c.fill({ b.x + b.width * 0.06, b.y + b.height * 0.12, b.width * 0.88, b.height * 0.6 }, ink, b.width * 0.22);
    // The tail's top edge at 0.64 lies inside the bubble, which ends at 0.72, so the tail joins
    // the bubble without a seam.
    c.polygon({ at(b, 0.24, 0.64), at(b, 0.18, 0.9), at(b, 0.46, 0.68) }, ink);
}

void Pictograms::star(PictureCanvas& c, const Box& b, const Ink& ink)
{
    std::vector<Spot> points;
    // The ten points alternate between an outer radius of 0.48 and an inner radius of 0.2 of the
    // width, 36 degrees apart. Point i = 0 lies straight up, and the whole star is moved down by
    // 4% of the height.
    for (int i = 0; i < 10; ++i) {
        double r = (i % 2 == 0 ? 0.48 : 0.2) * b.width;
        double a = PictureCanvas::radians(i * 36.0);
        points.push_back({ b.centre().x + r * std::cos(a), b.centre().y + 0.04 * b.height + r * std::sin(a) });
    }
    c.polygon(points, ink);
}

void Pictograms::wheel(PictureCanvas& c, const Box& b, const Ink& light, const Ink& dark)
{
    Spot centre = b.centre();
    double r = b.width * 0.46;
    for (int i = 0; i < 8; ++i)
        c.sector(centre, 0, r, i * 45.0, (i + 1) * 45.0, i % 2 == 0 ? dark : light);
    c.ring(centre, r, dark, std::max(1.0, b.width * 0.05));
    c.disc(centre, b.width * 0.13, Ink::rgb(255, 255, 255));
    // The pointer is a white triangle with its tip 16% down the box and its base just above the
    // centre. The dark hub is drawn last, over the white disc.
    c.polygon({ { centre.x, b.y + b.height * 0.16 }, { centre.x - b.width * 0.09, centre.y - b.width * 0.04 }, { centre.x + b.width * 0.09, centre.y - b.width * 0.04 } }, Ink::rgb(255, 255, 255));
    c.disc(centre, b.width * 0.06, dark);
}

void Pictograms::tick(PictureCanvas& c, const Box& b, const Ink& ink, double lineWidth)
{
    // The line width comes from the caller here, not from strokeFor.
    c.polyline({ at(b, 0.22, 0.52), at(b, 0.42, 0.72), at(b, 0.78, 0.3) }, ink, lineWidth);
}

void Pictograms::cross(PictureCanvas& c, const Box& b, const Ink& ink, double lineWidth)
{
    c.line(at(b, 0.28, 0.28), at(b, 0.72, 0.72), ink, lineWidth);
    c.line(at(b, 0.72, 0.28), at(b, 0.28, 0.72), ink, lineWidth);
}

void Pictograms::chevron(PictureCanvas& c, const Box& b, const Ink& ink, double lineWidth, bool pointsLeft)
{
    double inset = lineWidth / 2 + 0.5;
    double near = pointsLeft ? b.x + inset : b.maxX() - inset;
    double far = pointsLeft ? b.maxX() - inset : b.x + inset;
    c.polyline({ { far, b.y + inset }, { near, b.y + b.height / 2 }, { far, b.maxY() - inset } }, ink, lineWidth);
}

void Pictograms::codeSquare(PictureCanvas& c, const Box& b, const Ink& ink)
{
    constexpr int modules = 25;
    // The modules are square and sized from the shorter side, and the grid is centred in the box.
    // A 50-by-60 box gives m = 2 and a 50-point grid starting 5 points down.
    double m = std::min(b.width, b.height) / modules;
    double x0 = b.centre().x - m * modules / 2, y0 = b.centre().y - m * modules / 2;
    auto inFinder = [](int col, int row) {
        // Each finder keeps clear an 8-by-8 corner: its 7 modules plus a one-module light border.
        auto near = [](int v, int start) { return v >= start && v < start + 8; };
        return (near(col, 0) && near(row, 0)) || (near(col, modules - 8) && near(row, 0)) || (near(col, 0) && near(row, modules - 8));
    };
    // A fixed scatter of modules (a small linear congruential sequence), the same on
    // every run.
    std::uint32_t state = 0x2f6b1d37u;
    for (int row = 0; row < modules; ++row)
        for (int col = 0; col < modules; ++col) {
            // The state advances for every cell, finder cells included, so each cell always draws
            // the same number. Unsigned arithmetic wraps modulo 2^32.
            state = state * 1664525u + 1013904223u;
            // Only the upper bits are used, because the low bits of such a sequence repeat
            // quickly. Values below 52 out of 100 are skipped, so roughly 48% of the cells are
            // filled.
            if (inFinder(col, row) || (state >> 16) % 100 < 52)
                continue;
            // The extra 0.02 makes neighbouring modules overlap, so no antialiased seam shows
            // between them.
            c.fill({ x0 + col * m, y0 + row * m, m + 0.02, m + 0.02 }, ink);
        }
    for (Spot corner : { Spot { 0, 0 }, Spot { modules - 7.0, 0 }, Spot { 0, modules - 7.0 } }) {
        Box outer { x0 + corner.x * m, y0 + corner.y * m, 7 * m, 7 * m };
        // The ring is stroked one module wide, inside the 7-module square.
        c.stroke(outer, ink, m);
        // Insetting by 2 modules leaves a 3-by-3 centre, with a one-module light gap between it
        // and the ring.
        c.fill(outer.inset(2 * m, 2 * m), ink);
    }
}

}
