/*
 * Turns PNG bytes into a cairo image surface in one pass. decode checks the signature, sets libpng
 * up to read from the caller's buffer, and hands over to decodeWith. decodeWith reads the header,
 * makes a surface of the right format and has libpng write rows straight into it. readHeader sets
 * libpng's transforms so every PNG arrives as 8-bit RGBA or RGBX, and installs a row callback that
 * rewrites each row in place as cairo's native-order words. Each reading step sets its own jump
 * point, so a libpng error inside it turns into a false return.
 */
#include "platform/render/PngDecoder.h"

#include "platform/render/PixelSurface.h"

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <png.h>
#include <vector>

namespace platform {

namespace {

// The caller's buffer and how far libpng has read into it; at never passes size, because readInput
// checks before it copies.
struct Input {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

void readInput(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    // The check subtracts from size so it cannot wrap, since at is at most size here. A short read
    // raises a libpng error, which jumps back to the setjmp of the step in progress.
    if (length > input->size - input->at)
        png_error(png, "truncated");
    std::memcpy(out, input->bytes + input->at, length);
    input->at += length;
}

// libpng leaves a step that fails by a jump back to where the step began; nothing in
// between owns anything, and every step sets its own place to come back to.
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// A warning (an unknown chunk, a doubtful colour profile) leaves the pixels good.
void ignoreWarning(png_structp, png_const_charp) { }

// Rounded channel × alpha / 255 without a division. Example: alpha 128 and channel 255 give t =
// 32768, then (128 + 32768) >> 8 = 128, the same as 128 × 255 / 255.
std::uint8_t multiplyAlpha(unsigned alpha, unsigned channel)
{
    unsigned t = alpha * channel + 0x80;
    return static_cast<std::uint8_t>(((t >> 8) + t) >> 8);
}

// Each row arrives as RGBA bytes and leaves as native-order premultiplied ARGB words.
void premultiplyRow(png_structp, png_row_infop row, png_bytep data)
{
    for (png_size_t i = 0; i < row->rowbytes; i += 4) {
        std::uint8_t* pixel = data + i;
        unsigned alpha = pixel[3];
        std::uint32_t word = 0;
        // Opaque pixels skip the multiply; fully transparent ones stay the zero word.
        if (alpha == 0xFF)
            word = 0xFF000000u | (std::uint32_t { pixel[0] } << 16) | (std::uint32_t { pixel[1] } << 8) | pixel[2];
        else if (alpha != 0)
            word = (std::uint32_t { alpha } << 24) | (std::uint32_t { multiplyAlpha(alpha, pixel[0]) } << 16)
                | (std::uint32_t { multiplyAlpha(alpha, pixel[1]) } << 8) | multiplyAlpha(alpha, pixel[2]);
        // Copying the word over the same four bytes stores it in the machine's byte order, as
        // cairo's 32-bit formats expect.
        std::memcpy(pixel, &word, sizeof word);
    }
}

// Each row arrives as RGBX bytes and leaves as native-order xRGB words.
void packRow(png_structp, png_row_infop row, png_bytep data)
{
    for (png_size_t i = 0; i < row->rowbytes; i += 4) {
        std::uint8_t* pixel = data + i;
        // The fourth byte, the filler, is dropped and the top byte is set to 0xFF.
        std::uint32_t word = 0xFF000000u | (std::uint32_t { pixel[0] } << 16) | (std::uint32_t { pixel[1] } << 8) | pixel[2];
        std::memcpy(pixel, &word, sizeof word);
    }
}

struct Header {
    png_uint_32 width { 0 };
    png_uint_32 height { 0 };
    bool alpha { false };
};

// Reads the header and asks for every kind of PNG as 8-bit RGBA or RGBX rows.
bool readHeader(png_structp png, png_infop info, Header& header)
{
    // A libpng error from png_read_info or from setting the transforms lands here with a nonzero
    // value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = png_get_bit_depth(png, info);
    int colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8)
        png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    // Gives rows without alpha an opaque fourth byte, so every pixel is four bytes like cairo's;
    // images with alpha keep their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    colour = png_get_color_type(png, info);
    // Anything but 8-bit RGB or RGBA after the transforms would not fit the four-byte rows that
    // the callbacks and the surface assume, so it is refused.
    if (png_get_bit_depth(png, info) != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA))
        return false;
    header.alpha = colour == PNG_COLOR_TYPE_RGB_ALPHA;
    // The user transform runs after libpng's own, so it sees the final four-byte rows.
    png_set_read_user_transform_fn(png, header.alpha ? premultiplyRow : packRow);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    // A truncated or corrupt body jumps back here; decodeWith then destroys the partly written
    // surface.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

cairo_surface_t* decodeWith(png_structp png, png_infop info)
{
    Header header;
    // The bound keeps both sizes within int before the casts below.
    if (!readHeader(png, info, header) || header.width > 32767 || header.height > 32767)
        return nullptr;
    int width = static_cast<int>(header.width);
    int height = static_cast<int>(header.height);
    cairo_surface_t* surface = PixelSurface::create(header.alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    // libpng writes each row straight into the surface at its stride, so the pixels are never
    // copied a second time.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = data + y * stride;
    if (!readRows(png, info, rows.data())) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Tells cairo that its memory was written outside cairo's own calls.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}

cairo_surface_t* PngDecoder::decode(const unsigned char* bytes, std::size_t size)
{
    // Bytes that do not start with the 8-byte PNG signature are refused before libpng is set up.
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    Input input { bytes, size, 0 };
    cairo_surface_t* surface = nullptr;
    if (info) {
        png_set_read_fn(png, &input, readInput);
        surface = decodeWith(png, info);
    }
    // Frees libpng's state on every path, passing info only if it was made; input lives on the
    // stack until here, so the reader never outlives it.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return surface;
}

}
