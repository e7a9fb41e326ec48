#pragma once

#include "tools/make-images/pictures/BundlePicture.h"

#include <filesystem>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace pictures {

// Draws pictures into pixels and writes them as PNG files.
class PictureWriter {
public:
    // The pixel count of a side of `points` at `scale`: rounded, never 0.
    static int pixels(double points, double scale);
    // The picture at that scale, or stretched to exactly that many pixels; the caller
    // destroys the surface.
    static cairo_surface_t* render(const BundlePicture&, double scale);
    static cairo_surface_t* renderPixels(const BundlePicture&, int pixelWidth, int pixelHeight);
    // "name.png", "name@2x.png" and "name@3x.png" in the folder; false with the reason
    // when a file cannot be written.
    static bool writeScales(const BundlePicture&, const std::filesystem::path& folder, std::string* error = nullptr);
    // One file of exactly the given pixel size.
    static bool writePixels(const BundlePicture&, int pixelWidth, int pixelHeight, const std::filesystem::path& file, std::string* error = nullptr);
};

}
