#pragma once

#include "platform/ui/Geometry.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

// A screenshot the script runner wrote, read back from its PNG file, to look at the
// colours of single points the way a person would hold a colour picker to the screen.
class ShotImage {
public:
    struct Rgb {
        int red { 0 };
        int green { 0 };
        int blue { 0 };
        bool operator==(const Rgb&) const = default;
    };

    // Points are turned into pixels at the scale the shot was taken at.
    ShotImage(const std::string& path, double scale);
    ~ShotImage();
    ShotImage(const ShotImage&) = delete;
    ShotImage& operator=(const ShotImage&) = delete;

    bool isLoaded() const { return m_surface != nullptr; }
    // The colour under a point; black off the image.
    Rgb at(platform::Point) const;
    // How many pixels in the rectangle (in points) are exactly that colour.
    int count(const Rgb&, const platform::Rect&) const;

private:
    Rgb pixel(int x, int y) const;

    cairo_surface_t* m_surface { nullptr };
    double m_scale;
    int m_width { 0 };
    int m_height { 0 };
};

std::ostream& operator<<(std::ostream&, const ShotImage::Rgb&);
