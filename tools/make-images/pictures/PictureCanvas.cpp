/*
 * Gives point-based drawing calls on a cairo context the canvas does not own or destroy. Each
 * shape call starts a new path and sets the ink itself, and each call that strokes sets its own
 * line width, so no path or colour carries over from one call to the next. Text goes through
 * Pango: layoutFor builds a layout with the renderer's font options and the system font, textWidth
 * measures it, and text measures it again after any shrink to place it. save, restore, translate
 * and rotate act directly on the context's state.
 */
#include "tools/make-images/pictures/PictureCanvas.h"

#include "platform/foundation/Font.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>
#include <pango/pangocairo.h>

namespace pictures {

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* layoutFor(cairo_t* cr, const std::string& text, double size, Weight weight)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // The renderer's options: no hinting, so a picture looks the same at every scale.
    platform::TextMeasurer::applyFontOptions(pango_layout_get_context(layout));
    // After its context's font options change, the layout has to be told, or it keeps the values
    // it already computed.
    pango_layout_context_changed(layout);
    platform::Font font = weight == Weight::Bold ? platform::Font::boldSystemFont(size) : platform::Font::systemFont(size);
    PangoFontDescription* description = pango_font_description_from_string(font.pangoDescription().c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // The length is the string's size in bytes, so the UTF-8 CJK text is passed whole.
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}

PictureCanvas::PictureCanvas(cairo_t* cr, double width, double height)
    : m_cr(cr)
    , m_width(width)
    , m_height(height)
{
    // Grey antialiasing smooths edges without coloured subpixel fringes.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GRAY);
}

double PictureCanvas::radians(double degreesFromUp)
{
    // Moving 90 degrees back makes 0 point up in cairo's y-down frame, and growing angles turn
    // clockwise: 0 gives -pi/2, and 90 gives 0, pointing right.
    return (degreesFromUp - 90) * std::numbers::pi / 180;
}

void PictureCanvas::setInk(const Ink& ink)
{
    cairo_set_source_rgba(m_cr, ink.red, ink.green, ink.blue, ink.alpha);
}

void PictureCanvas::roundedPath(const Box& box, double radius)
{
    cairo_new_path(m_cr);
    // The radius is clamped to half the shorter side: a 20-by-10 box asked for radius 8 gets 5, a
    // full stadium shape. A radius of zero or less gives a plain rectangle.
    double r = std::clamp(radius, 0.0, std::min(box.width, box.height) / 2);
    if (r <= 0) {
        cairo_rectangle(m_cr, box.x, box.y, box.width, box.height);
        return;
    }
    double pi = std::numbers::pi;
    // The corners go top-right, bottom-right, bottom-left, top-left; each arc joins the previous
    // one with a straight edge.
    cairo_arc(m_cr, box.maxX() - r, box.y + r, r, -pi / 2, 0);
    cairo_arc(m_cr, box.maxX() - r, box.maxY() - r, r, 0, pi / 2);
    cairo_arc(m_cr, box.x + r, box.maxY() - r, r, pi / 2, pi);
    cairo_arc(m_cr, box.x + r, box.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(m_cr);
}

void PictureCanvas::fill(const Box& box, const Ink& ink, double cornerRadius)
{
    roundedPath(box, cornerRadius);
    setInk(ink);
    cairo_fill(m_cr);
}

void PictureCanvas::stroke(const Box& box, const Ink& ink, double lineWidth, double cornerRadius)
{
    // The line lies inside the box, so a border never spills over the picture's edge.
    Box inner = box.inset(lineWidth / 2, lineWidth / 2);
    roundedPath(inner, std::max(0.0, cornerRadius - lineWidth / 2));
    setInk(ink);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_stroke(m_cr);
}

void PictureCanvas::gradient(const Box& box, const Ink& top, const Ink& bottom, double cornerRadius)
{
    roundedPath(box, cornerRadius);
    // The gradient varies only with y, from the box's top to its bottom.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, box.y, 0, box.maxY());
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.red, top.green, top.blue, top.alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
    cairo_set_source(m_cr, pattern);
    cairo_fill(m_cr);
    // The pattern can be released once the fill is done; the context held its own reference while
    // drawing.
    cairo_pattern_destroy(pattern);
}

void PictureCanvas::disc(Spot centre, double radius, const Ink& ink)
{
    cairo_new_path(m_cr);
    // The arc starts a fresh path, so no line runs to it from an earlier point.
    cairo_arc(m_cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    setInk(ink);
    cairo_fill(m_cr);
}

void PictureCanvas::ring(Spot centre, double radius, const Ink& ink, double lineWidth)
{
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    setInk(ink);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_stroke(m_cr);
}

void PictureCanvas::polygon(const std::vector<Spot>& points, const Ink& ink)
{
    // An empty list draws nothing.
    if (points.empty())
        return;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, points.front().x, points.front().y);
    for (const auto& point : points)
        cairo_line_to(m_cr, point.x, point.y);
    cairo_close_path(m_cr);
    setInk(ink);
    cairo_fill(m_cr);
}

void PictureCanvas::line(Spot from, Spot to, const Ink& ink, double lineWidth)
{
    polyline({ from, to }, ink, lineWidth);
}

void PictureCanvas::polyline(const std::vector<Spot>& points, const Ink& ink, double lineWidth)
{
    // A list of fewer than two points draws nothing.
    if (points.size() < 2)
        return;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    setInk(ink);
    cairo_set_line_width(m_cr, lineWidth);
    // Round caps and joins stay set on the context for later strokes that do not set their own.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_cr);
}

void PictureCanvas::dashes(Spot from, Spot to, const Ink& ink, double lineWidth, double on, double off)
{
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    double pattern[2] = { on, off };
    // The pattern alternates `on` and `off` lengths from the start point; for example, 4 on and 3
    // off.
    cairo_set_dash(m_cr, pattern, 2, 0);
    setInk(ink);
    cairo_set_line_width(m_cr, lineWidth);
    // Butt caps keep each dash exactly `on` long.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(m_cr);
    // Clearing the dash pattern makes later strokes solid again.
    cairo_set_dash(m_cr, nullptr, 0, 0);
}

void PictureCanvas::sector(Spot centre, double inner, double outer, double fromDegrees, double toDegrees, const Ink& ink)
{
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, outer, radians(fromDegrees), radians(toDegrees));
    // With an inner radius, the path goes back along the inner circle counter-clockwise to close a
    // ring segment; without one, it runs to the centre to make a pie slice.
    if (inner > 0)
        cairo_arc_negative(m_cr, centre.x, centre.y, inner, radians(toDegrees), radians(fromDegrees));
    else
        cairo_line_to(m_cr, centre.x, centre.y);
    cairo_close_path(m_cr);
    setInk(ink);
    cairo_fill(m_cr);
}

void PictureCanvas::arc(Spot centre, double radius, double fromDegrees, double toDegrees, const Ink& ink, double lineWidth)
{
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, radius, radians(fromDegrees), radians(toDegrees));
    setInk(ink);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(m_cr);
}

double PictureCanvas::textWidth(const std::string& text, double size, Weight weight) const
{
    PangoLayout* layout = layoutFor(m_cr, text, size, weight);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // Pango works in PANGO_SCALE units per point, so the width is divided back into points.
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void PictureCanvas::text(const std::string& text, const Box& box, double size, const Ink& ink, Weight weight, Align align)
{
    double width = textWidth(text, size, weight);
    // The size shrinks in proportion: at size 20, text 150 wide in a 120-wide box is set at 16.
    // Empty text measures 0 and keeps its size.
    if (width > box.width && width > 0)
        size *= box.width / width;
    PangoLayout* layout = layoutFor(m_cr, text, size, weight);
    PangoRectangle inkBox, logical;
    // The layout is measured again at the new size, because both alignment and centring use its
    // extents.
    pango_layout_get_extents(layout, &inkBox, &logical);
    double w = static_cast<double>(logical.width) / PANGO_SCALE;
    double h = static_cast<double>(logical.height) / PANGO_SCALE;
    double x = align == Align::Left ? box.x : align == Align::Right ? box.maxX() - w : box.x + (box.width - w) / 2;
    // Centred on the glyphs' ink, not the line box: the face's line box is tall below.
    double inkTop = static_cast<double>(inkBox.y) / PANGO_SCALE;
    double inkHeight = static_cast<double>(inkBox.height) / PANGO_SCALE;
    // The centre of the glyphs' ink lands on the box's centre. For example, a box at y 52 with
    // height 26 has its centre at 65; with ink top 4 and height 14 the layout goes to 54. Text
    // with no ink centres its logical box instead.
    double y = inkHeight > 0 ? box.y + box.height / 2 - (inkTop + inkHeight / 2) : box.y + (box.height - h) / 2;
    // The current point becomes the layout's top-left corner when it is shown.
    cairo_move_to(m_cr, x, y);
    setInk(ink);
    pango_cairo_show_layout(m_cr, layout);
    g_object_unref(layout);
}

void PictureCanvas::save()
{
    // Each save must be matched by a restore, or the moved frame stays in force for later drawing.
    cairo_save(m_cr);
}

void PictureCanvas::restore()
{
    cairo_restore(m_cr);
}

void PictureCanvas::translate(double dx, double dy)
{
    cairo_translate(m_cr, dx, dy);
}

void PictureCanvas::rotate(double degrees)
{
    // Positive degrees turn clockwise in the y-down frame, matching the angles of the other
    // drawing calls.
    cairo_rotate(m_cr, degrees * std::numbers::pi / 180);
}

}
