#pragma once

#include <cairo.h>

namespace platform {

// Image surfaces whose pixels are mapped all at once when they are made, rather than a
// page at a time as drawing first touches them. A full screen at scale 2 is some 700
// pages, and on a virtual machine each fault costs more than drawing the page. Surfaces
// larger than a few screens are left to fault as before.
class PixelSurface {
public:
    // A new surface, cleared; check its status as any cairo surface's. The caller owns
    // it.
    static cairo_surface_t* create(cairo_format_t, int width, int height);
};

}
