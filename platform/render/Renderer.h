#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class View;
class Window;

// Paints a window's view tree into pixels: the screen's size in points times the scale.
// Alerts, overlays and everything else on the window are subviews of it, so one walk
// of the tree shows what the user sees. The pixels stay until the next render.
class Renderer {
public:
    // A canvas of the given size in points; scale 1 or 2 pixels per point.
    Renderer(Size points, double scale);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Lays the window out as the next turn of the run loop would, then paints it over a
    // black screen (what shows where no view draws).
    void render(Window&);
    // Paints any view as the root, its frame's origin at the canvas origin.
    void renderView(View&);

    // Writes the last frame as a PNG file; false (with the reason) when it cannot.
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

    // The colour at a point (in points) of the last frame, alpha always 1 on the opaque
    // screen; channels in 0...255.
    struct Pixel {
        int red { 0 };
        int green { 0 };
        int blue { 0 };
        int alpha { 0 };
        bool operator==(const Pixel&) const = default;
    };
    Pixel readPixel(double x, double y) const;
    // The same at a pixel of the canvas.
    Pixel readDevicePixel(int x, int y) const;

    Size pointSize() const { return m_points; }
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    // Premultiplied 32-bit ARGB in native byte order, rows of `stride()` bytes.
    const std::uint32_t* pixels() const;
    int stride() const;
    cairo_surface_t* surface() const { return m_surface; }

    // True while a view that changes with the clock alone (a turning spinner) is on
    // screen, so a host knows to keep drawing frames.
    static bool hasTimeDrivenContent(View& root);

private:
    void paint(View& root, bool asWindow);

    Size m_points;
    double m_scale;
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
};

}
