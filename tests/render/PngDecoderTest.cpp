/*
 * Checks that PngDecoder::decode turns PNG bytes into the same cairo image surface that cairo's
 * own PNG stream reader makes of them. write builds small pictures in memory with libpng, one per
 * colour type, depth, interlacing and transparency key, and readWithCairo feeds the same bytes to
 * cairo through a read callback. pixelsOf flattens a surface into 32-bit words so the two results
 * can be compared whole. Each case is checked against cairo first, so a case that does not behave
 * as its label says fails by itself before the decoder is judged.
 */
#include "platform/render/PngDecoder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;

struct Picture {
    int colourType;
    int depth;
    bool interlaced { false };
    // Makes a palette entry transparent (palette pictures) or one grey level or colour.
    bool transparentKey { false };
};

// A 7 by 5 picture of the kind, written by libpng, with every level its depth allows
// spread over it, and (with an alpha channel) clear, faint, half and opaque pixels.
Bytes write(const Picture& kind)
{
    constexpr int width = 7, height = 5;
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any write error; the half-built structs are freed and an empty
    // byte vector comes back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Each block libpng writes is appended to out through the io pointer; no flush callback is
    // needed for memory.
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
    }, nullptr);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colourType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = { static_cast<png_byte>(i * 17), static_cast<png_byte>(255 - i * 13), static_cast<png_byte>(i * 5) };
        // At the depth 4 used here this declares all 16 entries; 1 << depth is the number of
        // indices the depth can address.
        png_set_PLTE(png, info, palette, 1 << kind.depth);
        // Only entries 0, 1 and 2 get alphas 0, 90 and 200; the PNG standard leaves the entries
        // after them opaque.
        png_byte alphas[3] = { 0, 90, 200 };
        if (kind.transparentKey)
            png_set_tRNS(png, info, alphas, 3, nullptr);
    } else if (kind.transparentKey) {
        // Grey 1 fits every grey depth used, even 1-bit, so the key names a level that actually
        // occurs.
        png_color_16 key {};
        key.gray = 1;
        key.red = 3;
        key.green = 2;
        key.blue = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Read after png_write_info, so it reflects the header just set, e.g. 4 for RGBA or 2 for grey
    // with alpha.
    int channels = png_get_channels(png, info);
    int bytesPerSample = kind.depth == 16 ? 2 : 1;
    int rowBytes = static_cast<int>(png_get_rowbytes(png, info));
    std::vector<Bytes> rows(height, Bytes(static_cast<std::size_t>(rowBytes)));
    // For example, depth 2 gives 4 levels and 16 bits gives 65536.
    unsigned levels = kind.depth == 16 ? 65536 : 1u << kind.depth;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                bool alpha = (kind.colourType & PNG_COLOR_MASK_ALPHA) && c == channels - 1;
                static const unsigned alphas[] = { 0, 1, 128, 255 };
                // Alphas are scaled to the depth: 128 at 16 bits is 128*65535/255 = 32896. Colour
                // levels use a stride coprime to small depths, e.g. depth 8 at x=1, y=0, c=0:
                // 37*37 % 256 = 89.
                unsigned value = alpha ? alphas[(x + y) % 4] * (levels - 1) / 255 : ((x * 37 + y * 101 + c * 53) * (levels / 7 + 1)) % levels;
                if (kind.depth < 8) {
                    int bit = x * kind.depth;
                    // Samples are packed most significant first, e.g. depth 2 at x=3 gives bit 6
                    // and a shift of 0, the byte's lowest two bits; rows start zeroed, so OR is
                    // enough.
                    rows[y][bit / 8] |= static_cast<png_byte>(value << (8 - kind.depth - bit % 8));
                } else if (bytesPerSample == 2) {
                    // 16-bit samples are big-endian, high byte first.
                    rows[y][(x * channels + c) * 2] = static_cast<png_byte>(value >> 8);
                    rows[y][(x * channels + c) * 2 + 1] = static_cast<png_byte>(value & 0xFF);
                } else {
                    rows[y][x * channels + c] = static_cast<png_byte>(value);
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // png_write_image sets up interlace handling itself and writes every pass from these full
    // rows.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

cairo_surface_t* readWithCairo(const Bytes& bytes)
{
    struct Reader {
        const Bytes* bytes;
        std::size_t at;
    } reader { &bytes, 0 };
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream([](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Refuses any read past the end, so truncated or empty input becomes a cairo read error;
        // at never exceeds size, so the subtraction cannot wrap.
        if (length > r->bytes->size() - r->at)
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    }, &reader);
    // On failure cairo returns an error surface rather than null; it still has to be destroyed.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

std::vector<std::uint32_t> pixelsOf(cairo_surface_t* surface)
{
    // Flush before reading the data pointer directly, so any pending drawing has reached memory.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        // Rows are reached through the stride, which may exceed width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x)
            // The byte an RGB24 pixel leaves unused may hold anything.
            pixels.push_back(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? row[x] & 0xFFFFFF : row[x]);
    }
    return pixels;
}

}

// Every kind of PNG decodes to the pixels cairo's own reader makes of it, in the same
// format; what cairo cannot read gives nothing.
TEST(PngDecoder, DecodesEveryKindAsCairosReaderDoes)
{
    auto rgb = write({ PNG_COLOR_TYPE_RGB, 8 });
    // Cutting the last 20 bytes removes the 12-byte IEND chunk and the tail of the chunk before
    // it.
    auto truncated = Bytes(rgb.begin(), rgb.end() - 20);
    auto badChecksum = rgb;
    // The 8 signature bytes and the 25-byte IHDR chunk put the first data chunk's payload at byte
    // 41, so this flip breaks that chunk's CRC.
    badChecksum[45] ^= 0x55; // inside the first data chunk
    static const struct {
        const char* what;
        Bytes bytes;
        bool decodes;
    } cases[] = {
        { "RGB", rgb, true },
        { "RGBA, clear to opaque", write({ PNG_COLOR_TYPE_RGB_ALPHA, 8 }), true },
        { "RGB with a transparent colour", write({ PNG_COLOR_TYPE_RGB, 8, false, true }), true },
        { "16-bit RGBA", write({ PNG_COLOR_TYPE_RGB_ALPHA, 16 }), true },
        { "16-bit grey", write({ PNG_COLOR_TYPE_GRAY, 16 }), true },
        { "palette", write({ PNG_COLOR_TYPE_PALETTE, 4 }), true },
        { "palette with transparent entries", write({ PNG_COLOR_TYPE_PALETTE, 4, false, true }), true },
        { "1-bit grey", write({ PNG_COLOR_TYPE_GRAY, 1 }), true },
        { "2-bit grey with a transparent level", write({ PNG_COLOR_TYPE_GRAY, 2, false, true }), true },
        { "grey and alpha", write({ PNG_COLOR_TYPE_GRAY_ALPHA, 8 }), true },
        { "interlaced RGBA", write({ PNG_COLOR_TYPE_RGB_ALPHA, 8, true }), true },
        { "truncated", truncated, false },
        { "damaged data", badChecksum, false },
        { "not a PNG", Bytes { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0 }, false },
        { "nothing", Bytes {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cairo_surface_t* expected = readWithCairo(c.bytes);
        cairo_surface_t* decoded = PngDecoder::decode(c.bytes.data(), c.bytes.size());
        // Cairo's verdict is checked first, so the decoder is only judged on a case that behaves
        // as its label says.
        ASSERT_EQ(expected != nullptr, c.decodes) << "the case is not what it says";
        ASSERT_EQ(decoded != nullptr, c.decodes);
        if (decoded) {
            EXPECT_EQ(cairo_image_surface_get_format(decoded), cairo_image_surface_get_format(expected));
            EXPECT_EQ(cairo_image_surface_get_width(decoded), 7);
            EXPECT_EQ(cairo_image_surface_get_height(decoded), 5);
            EXPECT_EQ(pixelsOf(decoded), pixelsOf(expected));
        }
        if (decoded)
            cairo_surface_destroy(decoded);
        if (expected)
            cairo_surface_destroy(expected);
    }
}
