/*
 * Turns a Font into a Pango description and measures text with one shared Pango layout. Both use
 * the process-wide family list. The layout carries the same fixed font options that drawing code
 * applies through applyFontOptions, so measured and drawn sizes agree.
 */
#include "platform/foundation/Font.h"

#include "platform/foundation/FontFamily.h"

#include <algorithm>
#include <limits>
#include <cairo.h>
#include <mutex>
#include <pango/pangocairo.h>

namespace platform {

std::string Font::pangoDescription() const
{
    // Every font is drawn with the faces chosen for the process, whatever its name, so
    // measuring and drawing meet the same ones.
    const std::string& family = FontFamily::shared().pangoFamilies();
    // Bold comes from the flag or from "Bold" or "bold" anywhere in the name; size 17 bold gives
    // the families followed by " Bold 17.00px".
    bool isBold = bold || name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.2fpx", size);
    return family + (isBold ? " Bold " : " ") + sizeText;
}

void TextMeasurer::applyFontOptions(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    // No hinting and no hinted metrics, with grey antialiasing.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

Size TextMeasurer::boundingSize(const std::string& text, const Font& font, double maxWidth, double maxHeight)
{
    // The lock serialises every use of the static surface, context and layout below, which are
    // made once on the first call and reused by every later one.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // A 1×1 surface is enough: only its cairo context is needed for layout, and nothing is drawn.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    static PangoLayout* layout = [] {
        PangoLayout* l = pango_cairo_create_layout(cr);
        applyFontOptions(pango_layout_get_context(l));
        return l;
    }();
    PangoFontDescription* description = pango_font_description_from_string(font.pangoDescription().c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Pango counts in ints of 1/1024 point; a wider limit than that holds is no limit.
    bool wraps = maxWidth > 0 && maxWidth * PANGO_SCALE < static_cast<double>(std::numeric_limits<int>::max());
    // -1 turns wrapping off; a maxWidth of 200 gives a width of 204800 Pango units.
    pango_layout_set_width(layout, wraps ? static_cast<int>(maxWidth * PANGO_SCALE) : -1);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical;
    // The logical extents come in Pango units and are scaled back below.
    pango_layout_get_extents(layout, nullptr, &logical);
    Size size { static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE };
    // Empty text measures 0 by 0, whatever extents the layout reports.
    if (text.empty())
        size = { 0, 0 };
    // Positive limits cap the result.
    if (maxWidth > 0)
        size.width = std::min(size.width, maxWidth);
    if (maxHeight > 0)
        size.height = std::min(size.height, maxHeight);
    return size;
}

}
