#pragma once

#include <cstddef>
#include <gumbo.h>

namespace platform {

// The memory of one run of the HTML parser (gumbo), handed out through its allocator
// options and let go in one sweep when the arena goes. gumbo's own release of its output
// calls itself once per level of the page's tree, so a deep enough page would exhaust
// the stack; with the arena that release is never needed.
class GumboArena {
public:
    GumboArena() = default;
    ~GumboArena();
    GumboArena(const GumboArena&) = delete;
    GumboArena& operator=(const GumboArena&) = delete;

    // The parser's options for a run whose memory is this arena's, without the list of
    // parse errors: nothing reads it, and each error copies the stack of open elements.
    GumboOptions parserOptions();

    // gumbo's allocator and deallocator, with the arena as their user data.
    static void* allocate(void* arena, std::size_t size);
    static void deallocate(void* arena, void* block);

private:
    // Each block is preceded by its link in the arena's list; 16 bytes keep the block
    // aligned as malloc aligns.
    struct alignas(16) Link {
        Link* previous;
        Link* next;
    };
    Link m_blocks { &m_blocks, &m_blocks };
};

}
