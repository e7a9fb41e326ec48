#pragma once

#include <cstddef>

namespace testing_support {

// The bytes the process holds from the allocator now: glibc's count, or the sanitizer's
// where its own allocator stands in for glibc's. A leak grows it; a cache that keeps
// one entry whatever the input does not.
std::size_t heapInUse();

}
