/*
 * Decodes PNG pictures into cairo surfaces once and hands out the same surface on later requests,
 * all under one mutex. A picture with a path is decoded from its file and kept for the cache's
 * life in m_files; a failed decode is stored as null and is not retried. A picture given as bytes
 * is matched by content in m_loaded, a most-recently-used list cut to loadedLimit. The cache owns
 * every surface: callers must not destroy one, nor keep a byte-loaded one past its eviction or
 * past clear().
 */
#include "platform/render/ImageSurfaceCache.h"

#include "platform/render/PngDecoder.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// The whole file: a bundle picture is small beside its pixels, and read once.
std::vector<unsigned char> readFile(const std::filesystem::path& path)
{
    // Opening at the end makes tellg the size; a file that cannot be opened gives 0 and so no
    // bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size <= 0)
        return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Shrinks to what was actually read, in case the file shrank in between.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

}

ImageSurfaceCache& ImageSurfaceCache::shared()
{
    static ImageSurfaceCache cache;
    return cache;
}

ImageSurfaceCache::~ImageSurfaceCache()
{
    clear();
}

cairo_surface_t* ImageSurfaceCache::decodeFile(const std::string& path)
{
    auto bytes = readFile(path);
    if (auto* surface = PngDecoder::decode(bytes.data(), bytes.size()))
        return surface;
    // The bundle ships its photos as PNG; names written for JPEG files find them.
    std::filesystem::path file(path);
    std::string extension = file.extension().string();
    // Only these three spellings are retried, so ".JPEG" or ".Jpg" is not.
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".JPG") {
        file.replace_extension(".png");
        bytes = readFile(file);
        return PngDecoder::decode(bytes.data(), bytes.size());
    }
    return nullptr;
}

cairo_surface_t* ImageSurfaceCache::surfaceFor(const Image& image)
{
    std::lock_guard lock(m_mutex);
    if (!image.path().empty()) {
        auto it = m_files.find(image.path());
        if (it == m_files.end()) {
            ++m_decodeCount;
            // A null result is stored too, so a missing file is read only once.
            it = m_files.emplace(image.path(), decodeFile(image.path())).first;
        }
        return it->second;
    }
    const auto& bytes = image.data();
    if (bytes.empty())
        return nullptr;
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if (it->bytes.size() == bytes.size() && std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) == 0) {
            // The hit moves to the front, so the entries dropped from the back are the ones used
            // longest ago.
            m_loaded.splice(m_loaded.begin(), m_loaded, it);
            return m_loaded.front().surface;
        }
    }
    ++m_decodeCount;
    m_loaded.push_front({ bytes, PngDecoder::decode(bytes.data(), bytes.size()) });
    // The entry just added is at the front and is never the one dropped.
    while (m_loaded.size() > loadedLimit) {
        if (m_loaded.back().surface)
            cairo_surface_destroy(m_loaded.back().surface);
        m_loaded.pop_back();
    }
    return m_loaded.front().surface;
}

int ImageSurfaceCache::decodeCount()
{
    std::lock_guard lock(m_mutex);
    return m_decodeCount;
}

void ImageSurfaceCache::clear()
{
    std::lock_guard lock(m_mutex);
    for (auto& [path, surface] : m_files)
        if (surface)
            cairo_surface_destroy(surface);
    m_files.clear();
    for (auto& loaded : m_loaded)
        if (loaded.surface)
            cairo_surface_destroy(loaded.surface);
    m_loaded.clear();
}

}
