#pragma once

#include <cstddef>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Decodes PNG bytes into an image surface the painter draws with: premultiplied ARGB32
// where the picture has any transparency, RGB24 where it has none, in the surface's
// native byte order, the same pixels as cairo's own PNG reader gives. The pixels are
// made once, straight into memory mapped for them (PixelSurface).
class PngDecoder {
public:
    // nullptr when the bytes are not a whole PNG. The caller owns the result.
    static cairo_surface_t* decode(const unsigned char* bytes, std::size_t size);
};

}
