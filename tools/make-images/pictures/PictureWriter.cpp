/*
 * Renders BundlePictures into ARGB32 image surfaces and writes them as PNG files. render turns a
 * scale into rounded pixel sizes and passes them to renderPixels; writeScales does this for scales
 * 1 to 3, adding the @2x and @3x suffixes. write always destroys the surface it is handed, whether
 * or not the file was written.
 */
#include "tools/make-images/pictures/PictureWriter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace pictures {

cairo_surface_t* PictureWriter::renderPixels(const BundlePicture& picture, int pixelWidth, int pixelHeight)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* cr = cairo_create(surface);
    // The scale is set per axis, pixels over points, so the drawing fills the surface exactly: at
    // 3x, 61.5 points rounds to 185 pixels and a factor of 185/61.5.
    cairo_scale(cr, pixelWidth / picture.width, pixelHeight / picture.height);
    {
        // The canvas goes out of scope before the context is destroyed.
        PictureCanvas canvas(cr, picture.width, picture.height);
        picture.draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

namespace {

bool write(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error)
{
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    if (error)
        *error = file.string() + ": " + cairo_status_to_string(status);
    return false;
}

}

int PictureWriter::pixels(double points, double scale)
{
    // lround rounds halves away from zero, and max keeps at least one pixel: 0.2 points at 1x
    // gives 1.
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

cairo_surface_t* PictureWriter::render(const BundlePicture& picture, double scale)
{
    return renderPixels(picture, pixels(picture.width, scale), pixels(picture.height, scale));
}

bool PictureWriter::writeScales(const BundlePicture& picture, const std::filesystem::path& folder, std::string* error)
{
    for (int scale = 1; scale <= 3; ++scale) {
        std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
        // The loop stops at the first failure; files for lower scales that were already written
        // stay on disk.
        if (!write(render(picture, scale), folder / (picture.name + suffix + ".png"), error))
            return false;
    }
    return true;
}

bool PictureWriter::writePixels(const BundlePicture& picture, int pixelWidth, int pixelHeight, const std::filesystem::path& file, std::string* error)
{
    return write(renderPixels(picture, pixelWidth, pixelHeight), file, error);
}

}
