/*
 * Reads a PNG with cairo and answers colour questions asked in points: at() and count() scale
 * points to pixels by the shot's scale and go through pixel(), which reads black both off the
 * image and when loading failed. The object owns the cairo surface and destroys it with itself.
 */
#include "tests/e2e/ShotImage.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <ostream>

ShotImage::ShotImage(const std::string& path, double scale)
    : m_scale(scale)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure the surface is released and m_surface stays null, so isLoaded() is false and
    // every read gives black.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(surface);
    m_surface = surface;
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
}

ShotImage::~ShotImage()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

ShotImage::Rgb ShotImage::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    // The screenshots are opaque, so the premultiplied channels are the colour itself.
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Each pixel is one native 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in
    // 0 to 7; alpha is dropped.
    return { static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF) };
}

ShotImage::Rgb ShotImage::at(platform::Point point) const
{
    return pixel(static_cast<int>(std::floor(point.x * m_scale)), static_cast<int>(std::floor(point.y * m_scale)));
}

int ShotImage::count(const Rgb& colour, const platform::Rect& rect) const
{
    // The minimum is floored and the maximum ceiled so that any partly covered pixel counts: a
    // strip at y 64, half a point high, at scale 2 gives rows 128 up to 129, one row.
    int x0 = static_cast<int>(std::floor(rect.minX() * m_scale));
    int y0 = static_cast<int>(std::floor(rect.minY() * m_scale));
    int x1 = static_cast<int>(std::ceil(rect.maxX() * m_scale));
    int y1 = static_cast<int>(std::ceil(rect.maxY() * m_scale));
    int found = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            found += pixel(x, y) == colour;
    return found;
}

std::ostream& operator<<(std::ostream& out, const ShotImage::Rgb& colour)
{
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}
