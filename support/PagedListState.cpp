/*
 * Keeps the page index and a generation counter; each first-page request bumps the generation, so
 * replies carrying an older one are refused.
 */
#include "support/PagedListState.h"

PagedListState::Ticket PagedListState::startFirstPage()
{
    // The ticket keeps the old index so restoreIndex can undo the reset to 0.
    Ticket ticket { ++m_listGeneration, 0, m_currentIndex };
    m_currentIndex = 0;
    m_firstPagePending = true;
    return ticket;
}

bool PagedListState::acceptFirstPage(const Ticket& ticket)
{
    // A newer refresh is on its way and will replace the list.
    if (ticket.generation != m_listGeneration)
        return false;
    m_firstPagePending = false;
    return true;
}

std::optional<PagedListState::Ticket> PagedListState::startNextPage()
{
    if (m_firstPagePending)
        return std::nullopt;
    auto index = ++m_currentIndex;
    return Ticket { m_listGeneration, index, index - 1 };
}

bool PagedListState::acceptNextPage(const Ticket& ticket, bool arrived)
{
    if (ticket.generation != m_listGeneration)
        return false;
    // Steps back only if no later pull moved on: page 3 failing while the index is 3 leaves 2, so
    // the next pull asks for 3 again.
    if (!arrived && m_currentIndex == ticket.index)
        m_currentIndex = ticket.index - 1;
    return true;
}
