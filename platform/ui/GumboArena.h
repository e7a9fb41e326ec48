#pragma once

#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <gumbo.h>
#include <limits>
#include <string_view>

namespace platform {

// The memory of one run of the HTML parser (gumbo), handed out through its allocator
// options and let go in one sweep when the arena goes. gumbo's own release of its output
// calls itself once per level of the page's tree, so a deep enough page would exhaust
// the stack; with the arena that release is never needed.
//
// A run has a budget. Every tag gumbo reads allocates, so the allocator sees the run
// going; once the run holds more than its bytes, has allocated more than its steps, is
// past its time or is cancelled, the allocator ends it at once by jumping back into
// parse(), and the arena's sweep frees what it had (as libpng ends a run). Only gumbo's
// C frames lie between the two, so nothing is left half destroyed.
class GumboArena {
public:
    struct Budget {
        std::size_t bytes { std::numeric_limits<std::size_t>::max() };
        std::size_t steps { std::numeric_limits<std::size_t>::max() }; // allocations
        std::chrono::steady_clock::duration time { std::chrono::steady_clock::duration::max() };
        const std::atomic<bool>* cancelled { nullptr };
    };

    GumboArena() = default;
    explicit GumboArena(Budget budget);
    ~GumboArena();
    GumboArena(const GumboArena&) = delete;
    GumboArena& operator=(const GumboArena&) = delete;

    // Parses the page within the budget; nothing when the budget ran out. The output
    // lives as long as the arena.
    GumboOutput* parse(std::string_view html);
    // The bytes the arena holds now, its blocks' bookkeeping included.
    std::size_t bytesInUse() const { return m_bytesInUse; }
    std::size_t peakBytes() const { return m_peakBytes; }

    // The parser's options for a run whose memory is this arena's, without the list of
    // parse errors: nothing reads it, and each error copies the stack of open elements.
    // A run outside parse() has no budget to end it by.
    GumboOptions parserOptions();

    // gumbo's allocator and deallocator, with the arena as their user data.
    static void* allocate(void* arena, std::size_t size);
    static void deallocate(void* arena, void* block);

private:
    // Each block is preceded by its link in the arena's list; 32 bytes keep the block
    // aligned as malloc aligns.
    struct alignas(16) Link {
        Link* previous;
        Link* next;
        std::size_t size;
    };
    [[noreturn]] void stop();
    bool overBudget(std::size_t size);

    Link m_blocks { &m_blocks, &m_blocks, 0 };
    Budget m_budget;
    std::size_t m_bytesInUse { 0 };
    std::size_t m_peakBytes { 0 };
    std::size_t m_steps { 0 };
    std::chrono::steady_clock::time_point m_deadline { std::chrono::steady_clock::time_point::max() };
    bool m_running { false };
    std::jmp_buf m_exit;
};

}
