/*
 * Paints a view tree into one ARGB32 surface made at construction and reads pixels back from it.
 * render and renderView lay out first, then share paint, which clears to black, scales points to
 * pixels and walks the tree with a CairoPainter. Pixel reads see what the last paint flushed.
 */
#include "platform/render/Renderer.h"

#include "platform/render/CairoPainter.h"
#include "platform/render/PixelSurface.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace platform {

namespace {

// Rounds a length in points up to whole pixels, at least 1 and at most 16384; a non-finite result
// gives 1. Example: 375.5 points at scale 2 give 751, and 0.2 points at scale 1 give 1.
int pixelsFor(double points, double scale)
{
    double pixels = std::ceil(points * scale);
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, 1.0, 16384.0)) : 1;
}

}

// m_width and m_height are computed from m_scale, so they rely on m_scale being declared, and so
// set, before them; a zero, negative or non-finite scale becomes 1.
Renderer::Renderer(Size points, double scale)
    : m_points(points)
    , m_scale(std::isfinite(scale) && scale > 0 ? scale : 1)
    , m_width(pixelsFor(points.width, m_scale))
    , m_height(pixelsFor(points.height, m_scale))
    , m_surface(PixelSurface::create(CAIRO_FORMAT_ARGB32, m_width, m_height))
{
}

Renderer::~Renderer()
{
    cairo_surface_destroy(m_surface);
}

void Renderer::render(Window& window)
{
    window.layoutIfNeeded();
    paint(window, true);
}

void Renderer::renderView(View& view)
{
    view.layoutIfNeeded();
    paint(view, false);
}

void Renderer::paint(View& root, bool asWindow)
{
    // The black fill runs before the scale and covers every pixel of the canvas.
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, m_scale, m_scale);
    if (!asWindow) {
        // The root's frame origin goes to the canvas origin.
        Rect frame = root.presentationFrame();
        // Translating after scaling moves by points, so the frame's origin lands on device pixel
        // 0, 0 at any scale.
        cairo_translate(cr, -frame.x(), -frame.y());
    }
    {
        // The painter is scoped so that it is gone before the context it draws with is destroyed.
        CairoPainter painter(cr);
        root.drawTree(painter);
    }
    cairo_destroy(cr);
    // Flushing lets the pixel readers see the finished frame in the surface's memory.
    cairo_surface_flush(m_surface);
}

bool Renderer::writePNG(const std::string& path, std::string* error) const
{
    cairo_status_t status = cairo_surface_write_to_png(m_surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    if (error)
        *error = cairo_status_to_string(status);
    return false;
}

const std::uint32_t* Renderer::pixels() const
{
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(m_surface));
}

int Renderer::stride() const
{
    return cairo_image_surface_get_stride(m_surface);
}

Renderer::Pixel Renderer::readDevicePixel(int x, int y) const
{
    // Outside the canvas every channel is zero, alpha included.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + static_cast<std::ptrdiff_t>(y) * stride();
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    int a = static_cast<int>(argb >> 24);
    // Undoes premultiplication with rounding: alpha 128 and a stored channel of 64 give (64 × 255
    // + 64) / 128 = 128; alpha 0 gives 0.
    auto unpremultiply = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / static_cast<std::uint32_t>(a)); };
    return { unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF), unpremultiply(argb & 0xFF), a };
}

Renderer::Pixel Renderer::readPixel(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return {};
    // A point maps to the device pixel that covers it: (10.7, 3.2) at scale 2 is pixel (21, 6).
    return readDevicePixel(static_cast<int>(std::floor(x * m_scale)), static_cast<int>(std::floor(y * m_scale)));
}

bool Renderer::hasTimeDrivenContent(View& root)
{
    // A hidden or fully transparent view hides its whole subtree, so the subtree is not searched.
    if (root.isHidden() || root.alpha() <= 0)
        return false;
    if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&root); spinner && spinner->isAnimating())
        return true;
    for (const auto& child : root.subviews())
        if (hasTimeDrivenContent(*child))
            return true;
    return false;
}

}
