#include "platform/ui/GumboArena.h"

#include <cstdlib>
#include <new>

namespace platform {

namespace {

// Reading the clock costs about as much as an allocation; every 256th is often enough,
// as no tag's work between two of them takes long. A long text allocates only as its
// buffer doubles: each of those reads it too.
constexpr std::size_t stepsPerClockReading = 256;
constexpr std::size_t largeBlock = 4096;

}

GumboArena::GumboArena(Budget budget)
    : m_budget(budget)
{
}

GumboArena::~GumboArena()
{
    Link* link = m_blocks.next;
    while (link != &m_blocks) {
        Link* next = link->next;
        std::free(link);
        link = next;
    }
}

GumboOptions GumboArena::parserOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &GumboArena::allocate;
    options.deallocator = &GumboArena::deallocate;
    options.userdata = this;
    options.max_errors = 0;
    return options;
}

GumboOutput* GumboArena::parse(std::string_view html)
{
    auto now = std::chrono::steady_clock::now();
    m_deadline = m_budget.time < std::chrono::steady_clock::time_point::max() - now ? now + m_budget.time : std::chrono::steady_clock::time_point::max();
    GumboOptions options = parserOptions();
    // stop() comes back here; nothing of this frame is used after it but the arena.
    if (setjmp(m_exit) != 0) {
        m_running = false;
        return nullptr;
    }
    m_running = true;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    m_running = false;
    return output;
}

void GumboArena::stop()
{
    if (m_running)
        std::longjmp(m_exit, 1);
    throw std::bad_alloc(); // a run without a budget, as any allocation of the app's
}

bool GumboArena::overBudget(std::size_t size)
{
    if (!m_running)
        return false;
    if (size > m_budget.bytes - m_bytesInUse || ++m_steps > m_budget.steps)
        return true;
    if (m_budget.cancelled && m_budget.cancelled->load(std::memory_order_relaxed))
        return true;
    return (m_steps % stepsPerClockReading == 0 || size >= largeBlock) && std::chrono::steady_clock::now() > m_deadline;
}

void* GumboArena::allocate(void* arena, std::size_t size)
{
    auto* self = static_cast<GumboArena*>(arena);
    std::size_t total = sizeof(Link) + size;
    if (total < size || self->m_bytesInUse > self->m_budget.bytes || self->overBudget(total))
        self->stop();
    void* memory = std::malloc(total);
    if (!memory)
        self->stop(); // gumbo would not check
    auto* link = static_cast<Link*>(memory);
    link->previous = &self->m_blocks;
    link->next = self->m_blocks.next;
    link->size = total;
    self->m_blocks.next->previous = link;
    self->m_blocks.next = link;
    self->m_bytesInUse += total;
    if (self->m_bytesInUse > self->m_peakBytes)
        self->m_peakBytes = self->m_bytesInUse;
    return link + 1;
}

void GumboArena::deallocate(void* arena, void* block)
{
    if (!block)
        return;
    auto* self = static_cast<GumboArena*>(arena);
    Link* link = static_cast<Link*>(block) - 1;
    link->previous->next = link->next;
    link->next->previous = link->previous;
    self->m_bytesInUse -= link->size;
    std::free(link);
}

}
