#include "platform/render/PixelSurface.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

cairo_surface_t* PixelSurface::create(cairo_format_t format, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !data)
        return surface;
#ifdef MADV_POPULATE_WRITE
    // Beyond a few full screens the pages come as they are written: a picture whose
    // header claims more may never fill it (a truncated download), and memory it does
    // not write must not be taken for it.
    constexpr std::size_t limit = 32u << 20;
    auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * static_cast<std::size_t>(height);
    if (bytes > limit)
        return surface;
    // The pages at either end may hold other allocations of this process; mapping them
    // early changes nothing for those. A kernel without the advice refuses it, and the
    // pages come as before.
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    auto end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
    return surface;
}

}
