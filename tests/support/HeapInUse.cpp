#include "tests/support/HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALLOWICK_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TALLOWICK_SANITIZER_HEAP 1
#endif
#endif

#ifdef TALLOWICK_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace testing_support {

std::size_t heapInUse()
{
#ifdef TALLOWICK_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks in the arenas, and the large ones mapped on their own.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}
