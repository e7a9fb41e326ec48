#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Image;

// Decoded pixels of the images the painter draws, kept between frames. Bundle images
// are keyed by their file; loaded images by their bytes. PNG is decoded; a bundle name
// that asks for a JPEG is served by the PNG of the same stem when the bundle has only
// that. Anything else gives nullptr and the painter shows a placeholder.
class ImageSurfaceCache {
public:
    static ImageSurfaceCache& shared();

    // Borrowed: valid until the cache is cleared or the entry is evicted; draw with it
    // at once.
    cairo_surface_t* surfaceFor(const Image&);
    void clear();
    // How many pictures were decoded so far, failures included (tests).
    int decodeCount();

    // Decodes a PNG file, trying the ".png" sibling of a ".jpg" name; nullptr on failure.
    static cairo_surface_t* decodeFile(const std::string& path);

private:
    ImageSurfaceCache() = default;
    ~ImageSurfaceCache();
    struct Loaded {
        std::vector<unsigned char> bytes; // compared on a hit: an address can be reused
        cairo_surface_t* surface { nullptr };
    };
    static constexpr std::size_t loadedLimit = 128;

    std::mutex m_mutex;
    std::map<std::string, cairo_surface_t*> m_files; // nullptr remembers a failure
    std::list<Loaded> m_loaded; // most recently drawn first
    int m_decodeCount { 0 };
};

}
