/*
 * Turns a view tree's painter calls into cairo drawing and Pango text. Every drawing call first
 * asks hidden(), which reads the State that save() pushes and restore() pops: a multiplied alpha
 * and an invisible flag. translate, concatTransform and clipToRect set that flag on non-finite or
 * degenerate input rather than hand the input to cairo. Shapes are built as a cairo path by
 * addRect or addPath and then filled, or stroked by applyStroke. Text is set in the one shared
 * m_layout, placed line by line by showLayout, and drawn either directly by showLines or, under a
 * scale or turn, through an off-screen surface at the screen scale.
 */
#include "platform/render/CairoPainter.h"

#include "platform/render/ImageSurfaceCache.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>
#include <pango/pangocairo.h>

namespace platform {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Rejects infinities and NaN as well as empty or negative sizes.
bool usable(const Rect& r)
{
    return finite(r.x()) && finite(r.y()) && finite(r.width()) && finite(r.height()) && r.width() > 0 && r.height() > 0;
}

// Maps 0..1 to Pango's 16-bit channel. For example, 0.5 gives lround(32767.5) = 32768, and values
// outside the range are clamped first.
guint16 channel16(double v)
{
    return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

// Any other mode gets no ellipsis.
PangoEllipsizeMode ellipsizeFor(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

// Justified falls through to left here; justification is switched on separately in showLayout.
PangoAlignment alignmentFor(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

void setFont(PangoLayout* layout, const Font& font)
{
    // The layout keeps its own copy of the description, so it is freed right away.
    PangoFontDescription* description = pango_font_description_from_string(font.pangoDescription().c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
}

}

// Only xx is read. For example, a context scaled by 2 for a dense screen gives m_screenScale 2,
// and a zero or non-finite value leaves it at 1.
CairoPainter::CairoPainter(cairo_t* cr)
    : m_cr(cr)
{
    cairo_matrix_t screen;
    cairo_get_matrix(cr, &screen);
    if (finite(screen.xx) && screen.xx > 0)
        m_screenScale = screen.xx;
    m_context = pango_cairo_create_context(cr);
    // The same options as TextMeasurer, so a label sized to its text shows all of it.
    TextMeasurer::applyFontOptions(m_context);
    // This one layout is reused by every text call, so each call resets the text and the
    // attributes it needs.
    m_layout = pango_layout_new(m_context);
}

CairoPainter::~CairoPainter()
{
    if (m_layout)
        g_object_unref(m_layout);
    if (m_context)
        g_object_unref(m_context);
}

// --- State ---

void CairoPainter::save()
{
    cairo_save(m_cr);
    // The cairo stack and m_saved grow together, so restore can pop both.
    m_saved.push_back(m_state);
}

void CairoPainter::restore()
{
    if (m_saved.empty())
        return; // an unbalanced restore must not undo the screen scale
    cairo_restore(m_cr);
    m_state = m_saved.back();
    m_saved.pop_back();
}

void CairoPainter::translate(double dx, double dy)
{
    // The offset is not passed to cairo; everything drawn until the matching restore is skipped.
    if (!finite(dx) || !finite(dy)) {
        m_state.invisible = true;
        return;
    }
    cairo_translate(m_cr, dx, dy);
}

void CairoPainter::concatTransform(const AffineTransform& t)
{
    // Example: a scale of 0 gives a = d = 0 and a determinant of 0; a scale of 1e-7 gives 1e-14,
    // which is also below the threshold.
    double determinant = t.a * t.d - t.b * t.c;
    // A view scaled to nothing (a pop-up growing from a point) shows nothing; cairo would
    // refuse the matrix and stop drawing altogether.
    if (!finite(determinant) || !finite(t.tx) || !finite(t.ty) || std::fabs(determinant) < 1e-12) {
        m_state.invisible = true;
        return;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &matrix);
}

void CairoPainter::clipToRect(const Rect& rect, double cornerRadius)
{
    // An empty clip lets nothing through, so drawing stops until restore.
    if (!usable(rect)) {
        m_state.invisible = true;
        return;
    }
    addRect(rect, cornerRadius);
    cairo_clip(m_cr);
}

void CairoPainter::multiplyAlpha(double alpha)
{
    // Factors multiply down the save stack: 0.5 inside 0.5 gives 0.25. NaN counts as 0 and hides
    // everything, and 1.5 counts as 1.
    m_state.alpha *= finite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
}

bool CairoPainter::hidden() const
{
    return m_state.invisible || m_state.alpha <= 0;
}

bool CairoPainter::showsAnyOf(const Rect& rect) const
{
    // The clip's extents in the current user space: the canvas itself when nothing
    // clips, and a bounding box (never less than what shows) under a turn.
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    return rect.intersects({ x1, y1, x2 - x1, y2 - y1 });
}

// --- Shapes ---

void CairoPainter::setSource(const Color& color)
{
    // The view's alpha scales the color's own alpha: 0.8 under 0.5 gives 0.4.
    cairo_set_source_rgba(m_cr, color.red, color.green, color.blue, color.alpha * m_state.alpha);
}

void CairoPainter::addRect(const Rect& rect, double cornerRadius)
{
    // The radius is capped at half the shorter side. For example, 8 on a 40×10 rectangle becomes
    // 5, and NaN becomes 0, which gives a plain rectangle.
    double radius = std::clamp(finite(cornerRadius) ? cornerRadius : 0.0, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    addPath(Path::roundedRect(rect, radius));
}

void CairoPainter::addPath(const Path& path)
{
    // Drops any path left over, so the fill or stroke that follows covers only this one.
    cairo_new_path(m_cr);
    for (const auto& element : path.elements) {
        switch (element.op) {
        case Path::Op::MoveTo:
            cairo_move_to(m_cr, element.point.x, element.point.y);
            break;
        case Path::Op::LineTo:
            cairo_line_to(m_cr, element.point.x, element.point.y);
            break;
        case Path::Op::Arc:
            // With y growing downwards, cairo's increasing angles turn clockwise on screen.
            if (element.clockwise)
                cairo_arc(m_cr, element.point.x, element.point.y, element.radius, element.startAngle, element.endAngle);
            else
                cairo_arc_negative(m_cr, element.point.x, element.point.y, element.radius, element.startAngle, element.endAngle);
            break;
        case Path::Op::Close:
            cairo_close_path(m_cr);
            break;
        }
    }
}

void CairoPainter::applyStroke(const StrokeStyle& stroke)
{
    setSource(stroke.color);
    // A width of zero or below, or NaN, becomes 1.
    cairo_set_line_width(m_cr, stroke.lineWidth > 0 ? stroke.lineWidth : 1);
    // Dashes are used only when every length is finite and non-negative and at least one is
    // positive: {4, 2} is dashed, while {0, 0} and {4, -1} draw solid. cairo puts the context into
    // an error state for a negative or all-zero dash list.
    bool dashed = !stroke.dashes.empty() && std::all_of(stroke.dashes.begin(), stroke.dashes.end(), [](double d) { return d >= 0 && finite(d); })
        && std::any_of(stroke.dashes.begin(), stroke.dashes.end(), [](double d) { return d > 0; });
    if (dashed)
        cairo_set_dash(m_cr, stroke.dashes.data(), static_cast<int>(stroke.dashes.size()), 0);
    else
        cairo_set_dash(m_cr, nullptr, 0, 0);
    // Consumes the path built by the caller.
    cairo_stroke(m_cr);
}

void CairoPainter::fillRect(const Rect& rect, const Color& color)
{
    if (hidden() || color.isClear() || !usable(rect))
        return;
    setSource(color);
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(m_cr);
}

void CairoPainter::fillRoundedRect(const Rect& rect, double cornerRadius, const Color& color)
{
    if (hidden() || color.isClear() || !usable(rect))
        return;
    setSource(color);
    addRect(rect, cornerRadius);
    cairo_fill(m_cr);
}

void CairoPainter::strokeRect(const Rect& rect, double cornerRadius, const StrokeStyle& stroke)
{
    if (hidden() || stroke.color.isClear() || !usable(rect))
        return;
    addRect(rect, cornerRadius);
    applyStroke(stroke);
}

void CairoPainter::strokeLine(Point from, Point to, const StrokeStyle& stroke)
{
    if (hidden() || stroke.color.isClear() || !finite(from.x) || !finite(from.y) || !finite(to.x) || !finite(to.y))
        return;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    applyStroke(stroke);
}

void CairoPainter::fillPath(const Path& path, const Color& color)
{
    if (hidden() || color.isClear() || path.elements.empty())
        return;
    setSource(color);
    addPath(path);
    cairo_fill(m_cr);
}

void CairoPainter::strokePath(const Path& path, const StrokeStyle& stroke)
{
    if (hidden() || stroke.color.isClear() || path.elements.empty())
        return;
    addPath(path);
    applyStroke(stroke);
}

// --- Images ---

void CairoPainter::drawImage(const Image& image, const Rect& rect, const std::optional<Color>& tint)
{
    if (hidden() || !usable(rect) || !showsAnyOf(rect))
        return; // a picture off the canvas or clipped away is not worth decoding
    // The cache owns the surface; the painter never destroys it.
    cairo_surface_t* surface = ImageSurfaceCache::shared().surfaceFor(image);
    if (!surface) {
        // A picture that cannot be decoded still takes its place on screen.
        fillRect(rect, Color::gray(0.85));
        return;
    }
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0)
        return;
    // Its own save and restore keep the clip and scale out of the painter's state; m_saved is not
    // touched.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
    cairo_translate(m_cr, rect.x(), rect.y());
    // Example: a 100×50 image in a 200×100 rectangle is scaled by 2 on each axis.
    cairo_scale(m_cr, rect.width() / width, rect.height() / height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // Padding keeps the edges sharp where the image meets its rectangle.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Under a tint, the image acts only as a mask: its alpha shapes the tint color and its own
    // colors are dropped.
    if (tint) {
        setSource(*tint);
        cairo_mask(m_cr, pattern);
    } else {
        cairo_set_source(m_cr, pattern);
        if (m_state.alpha < 1)
            cairo_paint_with_alpha(m_cr, m_state.alpha);
        else
            cairo_paint(m_cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(m_cr);
}

// --- Text ---

double CairoPainter::lineHeight(const Font& font)
{
    std::string key = font.pangoDescription();
    // Cached by the font's Pango description, so each font is measured only once per painter.
    auto it = m_lineHeights.find(key);
    if (it != m_lineHeights.end())
        return it->second;
    // The height labels size themselves by for one line.
    double height = TextMeasurer::boundingSize("Ag", font, 0).height;
    m_lineHeights.emplace(key, height);
    return height;
}

void CairoPainter::drawText(const std::string& text, const Rect& rect, const TextStyle& style)
{
    if (hidden() || text.empty() || style.color.isClear())
        return;
    // Clears colors and fonts that an earlier attributed text may have left on the shared layout.
    pango_layout_set_attributes(m_layout, nullptr);
    setFont(m_layout, style.font);
    pango_layout_set_text(m_layout, text.c_str(), static_cast<int>(text.size()));
    showLayout(rect, style);
}

void CairoPainter::drawAttributedText(const AttributedString& attributed, const Rect& rect, const TextStyle& style)
{
    if (hidden() || attributed.string().empty())
        return;
    const std::string& text = attributed.string();
    PangoAttrList* list = pango_attr_list_new();
    // Offsets count bytes, as Pango's attributes do. Segments are laid end to end, and each end is
    // capped at the text's length: "ab" then "cde" give [0,2) and [2,5).
    guint start = 0;
    for (const auto& segment : attributed.segments()) {
        guint end = std::min<guint>(start + static_cast<guint>(segment.text.size()), static_cast<guint>(text.size()));
        if (segment.color) {
            const Color& c = *segment.color;
            // The foreground attribute holds only red, green and blue, so alpha goes in an
            // attribute of its own.
            PangoAttribute* colour = pango_attr_foreground_new(channel16(c.red), channel16(c.green), channel16(c.blue));
            colour->start_index = start;
            colour->end_index = end;
            pango_attr_list_insert(list, colour);
            // Pango reads an alpha of 0 as "not set"; the least alpha it takes is as good
            // as clear.
            PangoAttribute* alpha = pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(c.alpha * m_state.alpha)));
            alpha->start_index = start;
            alpha->end_index = end;
            pango_attr_list_insert(list, alpha);
        }
        if (segment.font) {
            PangoFontDescription* description = pango_font_description_from_string(segment.font->pangoDescription().c_str());
            // The attribute copies the description, so it can be freed here.
            PangoAttribute* font = pango_attr_font_desc_new(description);
            pango_font_description_free(description);
            font->start_index = start;
            font->end_index = end;
            pango_attr_list_insert(list, font);
        }
        start = end;
    }
    setFont(m_layout, style.font);
    pango_layout_set_text(m_layout, text.c_str(), static_cast<int>(text.size()));
    // The layout takes its own reference to the list, so this one is released.
    pango_layout_set_attributes(m_layout, list);
    pango_attr_list_unref(list);
    showLayout(rect, style);
    // Cleared so the shared layout carries no attributes into the next call.
    pango_layout_set_attributes(m_layout, nullptr);
}

struct CairoPainter::Line {
    PangoLayoutLine* line;
    // Where the line's baseline starts, in the view's points.
    Point origin;
};

bool CairoPainter::turnsOrScales() const
{
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    // Translation is ignored, and the tolerance grows with the scale. Example: at screen scale 2,
    // a view scaled by 0.5 gives xx = 1, which is off by 1, so the result is true.
    double tolerance = 1e-9 * m_screenScale;
    return std::fabs(ctm.xx - m_screenScale) > tolerance || std::fabs(ctm.yy - m_screenScale) > tolerance || std::fabs(ctm.xy) > tolerance
        || std::fabs(ctm.yx) > tolerance;
}

void CairoPainter::showLayout(const Rect& rect, const TextStyle& style)
{
    if (!usable(rect))
        return; // an empty label shows nothing
    PangoLayout* layout = m_layout;
    // Pango makes its fonts for the scale of the context's transform: the layout is made
    // at the screen scale, whatever the view's transform.
    bool transformed = turnsOrScales();
    cairo_save(m_cr);
    // The matrix is set to the bare screen scale just long enough for the context to take it;
    // restore brings the view's transform back for drawing.
    if (transformed) {
        cairo_matrix_t screen;
        cairo_matrix_init_scale(&screen, m_screenScale, m_screenScale);
        cairo_set_matrix(m_cr, &screen);
    }
    pango_cairo_update_context(m_cr, m_context);
    cairo_restore(m_cr);
    // Without this the layout would keep the glyphs it measured under the old context.
    pango_layout_context_changed(layout);

    // Lines that fit in the rectangle, at most the style's count.
    double oneLine = lineHeight(style.font);
    // Example: a 40-point rectangle with 17-point lines gives floor(2.36) = 2. The 0.01 lets a
    // height of exactly two lines, such as 34, count as 2 despite rounding. A rectangle shorter
    // than one line still gets 1.
    int fitting = rect.height() > 0 && oneLine > 0 ? std::max(1, static_cast<int>(std::floor(rect.height() / oneLine + 0.01))) : INT_MAX;
    // A count of 0 means no limit other than what fits; asking for 3 where 2 fit gives 2.
    int maxLines = style.numberOfLines > 0 ? std::min(style.numberOfLines, fitting) : fitting;

    bool clipsOneLine = maxLines == 1 && style.lineBreak == LineBreakMode::Clip;
    // A single clipped line is given no width, so Pango does not wrap it; it runs on and is cut by
    // the clip below. The INT_MAX test keeps the width in Pango units (PANGO_SCALE per point)
    // within int.
    bool bounded = rect.width() > 0 && !clipsOneLine && rect.width() * PANGO_SCALE < INT_MAX;
    pango_layout_set_width(layout, bounded ? static_cast<int>(rect.width() * PANGO_SCALE) : -1);
    pango_layout_set_wrap(layout, style.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignmentFor(style.alignment));
    pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
    PangoEllipsizeMode ellipsize = bounded ? ellipsizeFor(style.lineBreak) : PANGO_ELLIPSIZE_NONE;
    pango_layout_set_ellipsize(layout, ellipsize);
    // Pango uses the height only when ellipsizing, and a negative height is a count of lines:
    // maxLines 2 gives -2, so the second line ends in an ellipsis.
    pango_layout_set_height(layout, ellipsize != PANGO_ELLIPSIZE_NONE ? -std::min(maxLines, 10000) : -1);

    struct Placed {
        PangoLayoutLine* line;
        double x;
        double baseline;
    };
    std::vector<Placed> placed;
    double shownHeight = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        // Lines past maxLines are not drawn; shownHeight stops at the bottom of the last line
        // kept.
        if (static_cast<int>(placed.size()) >= maxLines)
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        // x is Pango's offset for alignment within the layout width, and the baseline is measured
        // from the layout's top.
        placed.push_back({ pango_layout_iter_get_line_readonly(iter), static_cast<double>(logical.x) / PANGO_SCALE,
            static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE });
        shownHeight = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // Example: a 40-point rectangle showing 17 points of text starts that text 11.5 points down.
    double top = rect.y() + (style.verticallyCentered ? (rect.height() - shownHeight) / 2 : 0);
    std::vector<Line> lines;
    for (const auto& line : placed) {
        double x = rect.x() + line.x;
        if (!bounded) {
            // Without a layout width Pango does not align; place the line in the rectangle.
            PangoRectangle logical;
            pango_layout_line_get_extents(line.line, nullptr, &logical);
            double width = static_cast<double>(logical.width) / PANGO_SCALE;
            if (style.alignment == TextAlignment::Center)
                x = rect.x() + (rect.width() - width) / 2;
            else if (style.alignment == TextAlignment::Right)
                x = rect.x() + rect.width() - width;
        }
        lines.push_back({ line.line, { x, top + line.baseline } });
    }

    cairo_save(m_cr);
    if (clipsOneLine) {
        // The clip extends shownHeight above and below the rectangle, so only the sideways
        // overflow is cut; ascenders and descenders that reach past the rectangle stay.
        cairo_rectangle(m_cr, rect.x(), rect.y() - shownHeight, std::max(0.0, rect.width()), rect.height() + 2 * shownHeight);
        cairo_clip(m_cr);
    }
    // Draws directly when the lines are too large for their own surface.
    if (!transformed || !showLinesThroughSurface(lines, style.color))
        showLines(m_cr, lines, style.color);
    cairo_restore(m_cr);
}

void CairoPainter::showLines(cairo_t* cr, const std::vector<Line>& lines, const Color& color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * m_state.alpha);
    for (const auto& line : lines) {
        cairo_move_to(cr, line.origin.x, line.origin.y);
        // Each line is drawn with its baseline's left end at the current point.
        pango_cairo_show_layout_line(cr, line.line);
    }
}

bool CairoPainter::showLinesThroughSurface(const std::vector<Line>& lines, const Color& color)
{
    // The ink of the lines, a point wider for the edges' antialiasing, within what shows.
    Rect ink;
    bool any = false;
    for (const auto& line : lines) {
        PangoRectangle extents;
        pango_layout_line_get_extents(line.line, &extents, nullptr);
        Rect box { line.origin.x + static_cast<double>(extents.x) / PANGO_SCALE, line.origin.y + static_cast<double>(extents.y) / PANGO_SCALE,
            static_cast<double>(extents.width) / PANGO_SCALE, static_cast<double>(extents.height) / PANGO_SCALE };
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        ink = any ? ink.united(box) : box;
        any = true;
    }
    if (!any)
        return true;
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    Rect area = ink.insetBy(-1, -1).intersection({ x1, y1, x2 - x1, y2 - y1 });
    if (area.width() <= 0 || area.height() <= 0)
        return true;
    // Rounds outward to whole pixels: an area from x 10.3 to 20.6 at scale 2 covers pixels 20 to
    // 42, a width of 22.
    Rect pixels { std::floor(area.x() * m_screenScale), std::floor(area.y() * m_screenScale), 0, 0 };
    pixels.size = { std::ceil(area.maxX() * m_screenScale) - pixels.x(), std::ceil(area.maxY() * m_screenScale) - pixels.y() };
    // Far more than any pop-up's text; larger text is drawn as it is.
    constexpr double largestSide = 4096, largestArea = 4096.0 * 1024;
    if (!finite(pixels.width()) || !finite(pixels.height()) || pixels.width() > largestSide || pixels.height() > largestSide
        || pixels.width() * pixels.height() > largestArea)
        return false;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width()), static_cast<int>(pixels.height()));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // The surface's pixels are the screen's at the screen scale, its origin at the
    // area's corner.
    cairo_matrix_t toSurface;
    // Maps a view point p to scale·p minus the pixel corner: at scale 2 with pixels.x 20, x 10
    // lands on column 0.
    cairo_matrix_init(&toSurface, m_screenScale, 0, 0, m_screenScale, -pixels.x(), -pixels.y());
    cairo_t* cr = cairo_create(surface);
    cairo_set_matrix(cr, &toSurface);
    showLines(cr, lines, color);
    cairo_destroy(cr);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // The same matrix takes user space to the surface's pixels, so each pixel returns to where its
    // lines belong, and m_cr's transform then scales or turns it; the filter smooths that
    // resampling.
    cairo_pattern_set_matrix(pattern, &toSurface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(m_cr, pattern);
    cairo_paint(m_cr);
    cairo_pattern_destroy(pattern);
    // The pattern held its own reference to the surface, and both are released once the paint is
    // done.
    cairo_surface_destroy(surface);
    return true;
}

}
