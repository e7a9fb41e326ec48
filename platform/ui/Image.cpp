/*
 * Finds bundle pictures by name and screen scale, or makes pictures from bytes, and in both cases
 * reads only the pixel size from the header. named asks candidatesFor for the files to try in
 * order and keeps the first one that exists and whose header readFileSize can parse. readFileSize
 * reads just enough of the file for readPixelSize. Found pictures go into a process-wide cache
 * keyed by name and scale, which clearCache empties; fromData bypasses the cache and keeps the
 * bytes in the image.
 */
#include "platform/ui/Image.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace platform {

namespace {

std::map<std::string, ImagePtr>& namedCache()
{
    static std::map<std::string, ImagePtr> cache;
    return cache;
}

// Reads a file's pixel size from its first bytes: a PNG or GIF gives it at the start, a
// JPEG after the segments before its frame, within the first 64 KiB. The pixels stay
// on disk until the picture is drawn.
bool readFileSize(const std::string& path, int& width, int& height)
{
    // The first read covers the fixed-position size fields of PNG and GIF. Only a JPEG reads on,
    // up to limit, because its frame header can follow segments of any length.
    constexpr std::size_t first = 32;
    constexpr std::size_t limit = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(first);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(first));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (Image::readPixelSize(bytes, width, height))
        return true;
    if (bytes.size() < first || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    // The first 32 bytes stay in place and the rest of the file, up to 64 KiB, is read in after
    // them. The buffer is then cut back to what was really read.
    bytes.resize(limit);
    in.read(reinterpret_cast<char*>(bytes.data() + first), static_cast<std::streamsize>(limit - first));
    bytes.resize(first + static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return Image::readPixelSize(bytes, width, height);
}

unsigned be16(const std::vector<unsigned char>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }
unsigned long be32(const std::vector<unsigned char>& b, std::size_t at)
{
    return (static_cast<unsigned long>(b[at]) << 24) | (static_cast<unsigned long>(b[at + 1]) << 16) | (static_cast<unsigned long>(b[at + 2]) << 8) | b[at + 3];
}

}

bool Image::readPixelSize(const std::vector<unsigned char>& b, int& width, int& height)
{
    static const unsigned char png[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // The 8-byte signature is followed by the IHDR chunk's 4-byte length and 4-byte type, so width
    // sits at 16 and height at 20, both big-endian.
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
        unsigned long w = be32(b, 16), h = be32(b, 20);
        if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20)
            return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        // GIF stores its screen size little-endian after the 6-byte signature: bytes 0x40 0x01
        // give 0x40 | (0x01 << 8) = 320.
        width = b[6] | (b[7] << 8);
        height = b[8] | (b[9] << 8);
        return width > 0 && height > 0;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the JPEG segments to the first start-of-frame marker.
        std::size_t at = 2;
        while (at + 4 <= b.size()) {
            if (b[at] != 0xFF) {
                ++at;
                continue;
            }
            unsigned marker = b[at + 1];
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            unsigned length = be16(b, at + 2);
            // Start-of-frame markers run from C0 to CF, except C4 (Huffman tables), C8 and CC,
            // which hold other data.
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // A frame header is marker (2), length (2), precision (1), height (2) and width
                // (2), so nine bytes from `at` must exist, and height comes before width.
                if (at + 9 > b.size())
                    return false;
                height = static_cast<int>(be16(b, at + 5));
                width = static_cast<int>(be16(b, at + 7));
                return width > 0 && height > 0;
            }
            // The length counts its own two bytes, so a value under 2 is malformed. Skipping the
            // marker plus the length reaches the next segment: an APP0 of length 16 at 2 moves
            // `at` to 20.
            if (length < 2)
                return false;
            at += 2 + length;
        }
    }
    return false;
}

std::vector<Image::Candidate> Image::candidatesFor(const std::string& name, double screenScale)
{
    std::filesystem::path path(name);
    std::string extension = path.extension().string();
    std::string stem = path.stem().string();
    // A name that carries its scale ("iv_qrcodeee@2x") names the same picture as its stem.
    for (const char* suffix : { "@2x", "@3x" })
        if (stem.size() > 3 && stem.ends_with(suffix))
            stem.resize(stem.size() - 3);

    // The file drawn for the screen's scale first; then the sharper ones, which shrink
    // well; then the coarser ones, which at least show something.
    int wanted = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);
    // For screenScale 2 the order is 2, 3, 1; for 1 it is 1, 2, 3. The scale is rounded and held
    // to 1–3, so 2.6 asks for 3.
    std::vector<int> scales { wanted };
    for (int k = wanted + 1; k <= 3; ++k)
        scales.push_back(k);
    for (int k = wanted - 1; k >= 1; --k)
        scales.push_back(k);

    // The bundle keeps every picture as PNG; a JPEG name also finds the PNG of its stem.
    std::vector<std::string> extensions;
    if (extension.empty())
        extensions = { ".png", ".jpg" };
    else if (extension == ".jpg" || extension == ".jpeg")
        extensions = { extension, ".png" };
    else
        extensions = { extension };

    std::vector<Candidate> candidates;
    for (int k : scales)
        for (const auto& ext : extensions)
            candidates.push_back({ stem + (k == 1 ? "" : "@" + std::to_string(k) + "x") + ext, static_cast<double>(k) });
    if (extension.empty())
        candidates.push_back({ name, 1 });
    return candidates;
}

ImagePtr Image::named(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        return nullptr;
    double screenScale = Screen::scale();
    // The scale is part of the key, so the same name under another screen scale is searched again.
    // A failed lookup is not stored and is searched again on every call.
    std::string key = name + "\n" + std::to_string(screenScale);
    auto& cache = namedCache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::string dir = AppEnvironment::shared().resourcePath("images");
    for (const auto& candidate : candidatesFor(name, screenScale)) {
        std::string path = dir + "/" + candidate.file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        auto image = std::make_shared<Image>();
        // A file that exists but whose header cannot be read is skipped, so a later candidate can
        // still win. A 60-pixel-wide @2x file then measures 30 points.
        if (!readFileSize(path, image->m_pixelWidth, image->m_pixelHeight))
            continue;
        image->m_name = name;
        image->m_path = path;
        image->m_scale = candidate.scale;
        cache[key] = image;
        return image;
    }
    return nullptr;
}

ImagePtr Image::fromData(std::vector<unsigned char> bytes, double scale)
{
    auto image = std::make_shared<Image>();
    if (!readPixelSize(bytes, image->m_pixelWidth, image->m_pixelHeight))
        return nullptr;
    image->m_data = std::move(bytes);
    // A scale of zero or below becomes 1, so size() never divides by zero or a negative number.
    image->m_scale = scale > 0 ? scale : 1;
    return image;
}

void Image::clearCache()
{
    namedCache().clear();
}

ImagePtr Image::withRenderingMode(ImageRenderingMode mode) const
{
    // The copy includes any loaded bytes; the original, which may sit in the name cache, keeps its
    // mode.
    auto copy = std::make_shared<Image>(*this);
    copy->m_renderingMode = mode;
    return copy;
}

}
