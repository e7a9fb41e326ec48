#pragma once

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "support/Flashpane.h"
#include "support/PagedListState.h"
#include "support/Toast.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a page that did not come does to the list on show. Either way the request has
// already put its network text in the overlay.
enum class FailedPage {
    // It counts as an empty page: a failed first page empties the list, takes the
    // overlay away and says the list is empty; a failed next page says there is no more.
    CountsAsEmpty,
    // It changes nothing on show: the rows and the page the list had come to stay, the
    // overlay keeps the network text and no toast follows. The next pull asks again.
    LeavesListAlone,
};

// A list pulled into a table a page at a time, with the table's refresh header and
// footer. The first page, asked for under the "加载中" spinner, replaces the rows; a next
// page adds to them; a reply that a newer refresh overtook is dropped; a toast says when
// the list is empty or has no more. The screen owns it through a shared pointer (the
// replies hold it weakly), says how a page is asked for, and calls loadFirstPage and
// loadNextPage from its refresh header and footer.
template<typename Item>
class PagedList : public std::enable_shared_from_this<PagedList<Item>> {
public:
    using Items = std::vector<std::shared_ptr<Item>>;
    // None: the request failed.
    using Page = std::optional<Items>;
    using Request = std::function<void(std::int32_t index, std::function<void(Page)> reply)>;

    struct Settings {
        // The index of a list that holds no page yet.
        std::int32_t emptyIndex { 0 };
        FailedPage failedPage { FailedPage::CountsAsEmpty };
        std::string emptyText;
        std::string noMoreText;
        Request request;
    };

    explicit PagedList(Settings settings)
        : m_settings(std::move(settings))
        , m_paging(m_settings.emptyIndex)
    {
    }

    // The table the rows show in, with its refresh header and footer attached; set before
    // the first load.
    void setTableView(std::shared_ptr<platform::TableView> table) { m_tableView = std::move(table); }

    const Items& items() const { return m_items; }
    void setItems(Items items) { m_items = std::move(items); }
    // The index of the last page asked for (and, after a failure the list leaves alone,
    // kept).
    std::int32_t currentIndex() const { return m_paging.currentIndex(); }

    void loadFirstPage()
    {
        Flashpane::show("加载中");
        auto ticket = m_paging.startFirstPage();
        m_settings.request(ticket.index, [weak = this->weak_from_this(), ticket, failedPage = m_settings.failedPage](Page page) {
            auto self = weak.lock();
            if (!self) {
                // The spinner was this list's screen's; nothing else will take it away.
                // A network text in its place stays where the list leaves failures alone.
                if (page || failedPage == FailedPage::CountsAsEmpty)
                    Flashpane::dismiss();
                return;
            }
            self->didReceiveFirstPage(ticket, page);
        });
    }

    void loadNextPage()
    {
        // Until the first page has come the pull is let go without asking.
        auto ticket = m_paging.startNextPage();
        if (!ticket) {
            m_tableView->refreshFooter()->endRefreshing();
            return;
        }
        m_settings.request(ticket->index, [weak = this->weak_from_this(), ticket = *ticket](Page page) {
            if (auto self = weak.lock())
                self->didReceiveNextPage(ticket, page);
        });
    }

private:
    void didReceiveFirstPage(const PagedListState::Ticket& ticket, const Page& page)
    {
        // A newer refresh is on its way and will replace the list (and the spinner).
        if (!m_paging.acceptFirstPage(ticket))
            return;
        if (!page && m_settings.failedPage == FailedPage::LeavesListAlone) {
            m_paging.restoreIndex(ticket);
            m_tableView->refreshHeader()->endRefreshing();
            return;
        }
        m_items = page.value_or(Items {});
        m_tableView->reloadData();
        m_tableView->refreshHeader()->endRefreshing();
        Flashpane::dismiss();
        if (m_items.empty())
            Toast::shareInstance()->showToast(m_settings.emptyText);
    }

    void didReceiveNextPage(const PagedListState::Ticket& ticket, const Page& page)
    {
        // A page asked for before the latest refresh would land after the wrong rows.
        // One that did not come is asked for again by the next pull, not skipped.
        if (!m_paging.acceptNextPage(ticket, page.has_value()) || (!page && m_settings.failedPage == FailedPage::LeavesListAlone)) {
            m_tableView->refreshFooter()->endRefreshing();
            return;
        }
        // An empty page leaves the index where it is: the next pull asks for the one after.
        if (page)
            m_items.insert(m_items.end(), page->begin(), page->end());
        m_tableView->reloadData();
        m_tableView->refreshFooter()->endRefreshing();
        if (!page || page->empty())
            Toast::shareInstance()->showToast(m_settings.noMoreText);
    }

    Settings m_settings;
    PagedListState m_paging;
    Items m_items;
    std::shared_ptr<platform::TableView> m_tableView;
};
