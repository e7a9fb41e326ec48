#include "platform/render/ImageSurfaceCache.h"

#include "platform/ui/Image.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

struct ByteReader {
    const std::vector<unsigned char>* bytes;
    std::size_t at { 0 };
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->at + length > reader->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* keepIfGood(cairo_surface_t* surface)
{
    if (surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return surface;
    if (surface)
        cairo_surface_destroy(surface);
    return nullptr;
}

bool isPNG(const std::vector<unsigned char>& bytes)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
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

cairo_surface_t* ImageSurfaceCache::decodePNG(const std::vector<unsigned char>& bytes)
{
    if (!isPNG(bytes))
        return nullptr;
    ByteReader reader { &bytes };
    return keepIfGood(cairo_image_surface_create_from_png_stream(readBytes, &reader));
}

cairo_surface_t* ImageSurfaceCache::decodeFile(const std::string& path)
{
    if (auto* surface = keepIfGood(cairo_image_surface_create_from_png(path.c_str())))
        return surface;
    // The bundle ships its photos as PNG; names written for JPEG files find them.
    std::filesystem::path file(path);
    std::string extension = file.extension().string();
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".JPG") {
        file.replace_extension(".png");
        return keepIfGood(cairo_image_surface_create_from_png(file.c_str()));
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
            it = m_files.emplace(image.path(), decodeFile(image.path())).first;
        }
        return it->second;
    }
    const auto& bytes = image.data();
    if (bytes.empty())
        return nullptr;
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if (it->bytes.size() == bytes.size() && std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) == 0) {
            m_loaded.splice(m_loaded.begin(), m_loaded, it);
            return m_loaded.front().surface;
        }
    }
    ++m_decodeCount;
    m_loaded.push_front({ bytes, decodePNG(bytes) });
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
