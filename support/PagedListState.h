#pragma once

#include <cstdint>
#include <optional>

// Where a list pulled a page at a time has come to, and which replies still belong to
// it. A refresh starts the list again from the first page and makes every reply asked
// for before it stale; a pull-up asks for the page after the last one. PagedList keeps
// the rows and decides what the user sees; this only keeps the pages in order.
class PagedListState {
public:
    // What a page request carries to its reply.
    struct Ticket {
        // The list the page was asked for; a newer refresh moves it on.
        std::uint64_t generation { 0 };
        // The page asked for; the first page is 0.
        std::int32_t index { 0 };
        // The page the list had come to before a first-page request.
        std::int32_t indexBefore { 0 };
    };

    // The index of a list that holds no page yet: the next pull asks for the page after it.
    explicit PagedListState(std::int32_t emptyIndex)
        : m_currentIndex(emptyIndex)
    {
    }

    // The index of the last page asked for.
    std::int32_t currentIndex() const { return m_currentIndex; }

    // Starts the list again from the first page.
    Ticket startFirstPage();
    // Whether the first page belongs to the list on show; when it does, the list no
    // longer waits for it.
    bool acceptFirstPage(const Ticket&);
    // Goes back to the page the list had come to before the first page was asked for:
    // the rows on show are still that list's.
    void restoreIndex(const Ticket& firstPage) { m_currentIndex = firstPage.indexBefore; }

    // The next page's request, or none while the first page is still loading: the next
    // page follows the first, and until that has come there is nothing to follow.
    std::optional<Ticket> startNextPage();
    // Whether the page belongs to the list on show: one asked for before the latest
    // refresh would land after the wrong rows. A page that did not come is asked for
    // again by the next pull, not skipped.
    bool acceptNextPage(const Ticket&, bool arrived);

private:
    std::int32_t m_currentIndex;
    // Moves on with every first-page request.
    std::uint64_t m_listGeneration { 0 };
    bool m_firstPagePending { false };
};
