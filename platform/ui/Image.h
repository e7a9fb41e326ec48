#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

// A picture: a bundle image by name (resources/images/) or one made from loaded bytes.
// Only the header is read here (the size); the renderer decodes the pixels.
class Image {
public:
    // The bundle image of that name, in the file drawn for the screen's scale
    // ("name@2x.png" on a scale-2 screen), else a sharper one, else a coarser one; an
    // "@Nx" file counts its pixels N to the point. A ".jpg" name also finds the PNG of
    // its stem, and a name that ends in "@2x" finds the picture of its stem. nullptr
    // when there is no such file.
    static std::shared_ptr<const Image> named(const std::string& name);
    // An image from PNG, JPEG or GIF bytes; nullptr when the bytes are none of these.
    static std::shared_ptr<const Image> fromData(std::vector<unsigned char> bytes, double scale = 1);
    // Forgets the images read by name (tests that make resources on the fly).
    static void clearCache();

    // The bundle name, or empty for loaded bytes.
    const std::string& name() const { return m_name; }
    // The file the image came from (bundle images).
    const std::string& path() const { return m_path; }
    const std::vector<unsigned char>& data() const { return m_data; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    double scale() const { return m_scale; }
    // In points.
    Size size() const { return { m_pixelWidth / m_scale, m_pixelHeight / m_scale }; }
    ImageRenderingMode renderingMode() const { return m_renderingMode; }
    std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode) const;

    // Pixel size from a PNG, JPEG or GIF header; false when not one of these.
    static bool readPixelSize(const std::vector<unsigned char>& bytes, int& width, int& height);

    Image() = default;

private:
    struct Candidate {
        std::string file;
        double scale;
    };
    // The files that may hold the picture, best first, with the scale each is drawn at.
    static std::vector<Candidate> candidatesFor(const std::string& name, double screenScale);

    std::string m_name;
    std::string m_path;
    std::vector<unsigned char> m_data; // loaded images; bundle images stay on disk
    int m_pixelWidth { 0 };
    int m_pixelHeight { 0 };
    double m_scale { 1 };
    ImageRenderingMode m_renderingMode { ImageRenderingMode::Automatic };
};

using ImagePtr = std::shared_ptr<const Image>;

}
