#include "platform/ui/GumboArena.h"

#include <cstdlib>
#include <new>

namespace platform {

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

void* GumboArena::allocate(void* arena, std::size_t size)
{
    auto* self = static_cast<GumboArena*>(arena);
    void* memory = std::malloc(sizeof(Link) + size);
    if (!memory)
        throw std::bad_alloc(); // as any allocation of the app's; gumbo would not check
    auto* link = static_cast<Link*>(memory);
    link->previous = &self->m_blocks;
    link->next = self->m_blocks.next;
    self->m_blocks.next->previous = link;
    self->m_blocks.next = link;
    return link + 1;
}

void GumboArena::deallocate(void*, void* block)
{
    if (!block)
        return;
    Link* link = static_cast<Link*>(block) - 1;
    link->previous->next = link->next;
    link->next->previous = link->previous;
    std::free(link);
}

}
