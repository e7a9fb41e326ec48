#pragma once

#include "platform/ui/IndexPath.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The cells a scrolling list has in sight, by index path, and the ones it has let go,
// by reuse identifier, waiting to be handed out again. A cell with no identifier is
// dropped when it leaves.
template<typename Cell>
class CellRecycler {
public:
    using VisibleCells = std::map<IndexPath, std::shared_ptr<Cell>>;

    VisibleCells& visible() { return m_visible; }
    const VisibleCells& visible() const { return m_visible; }

    // A recycled cell of that identifier, made ready for its next item, or nullptr.
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier)
    {
        auto found = m_pool.find(reuseIdentifier);
        if (found == m_pool.end() || found->second.empty())
            return nullptr;
        auto cell = found->second.back();
        found->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }

    void recycle(const std::shared_ptr<Cell>& cell)
    {
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty())
            m_pool[cell->reuseIdentifier()].push_back(cell);
    }

    void recycleAll()
    {
        // Taken out first: a cell leaving its superview may call back into the list.
        auto visible = std::move(m_visible);
        m_visible.clear();
        for (auto& [path, cell] : visible)
            recycle(cell);
    }

    template<typename Predicate>
    void recycleIf(Predicate leaves)
    {
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (leaves(it->first)) {
                auto cell = it->second;
                it = m_visible.erase(it);
                recycle(cell);
            } else {
                ++it;
            }
        }
    }

    std::shared_ptr<Cell> cellAt(const IndexPath& path) const
    {
        auto found = m_visible.find(path);
        return found == m_visible.end() ? nullptr : found->second;
    }

    std::vector<std::shared_ptr<Cell>> cells() const
    {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [path, cell] : m_visible)
            cells.push_back(cell);
        return cells;
    }

    std::vector<IndexPath> indexPaths() const
    {
        std::vector<IndexPath> paths;
        for (const auto& [path, cell] : m_visible)
            paths.push_back(path);
        return paths;
    }

    std::optional<IndexPath> indexPathOf(const Cell* cell) const
    {
        for (const auto& [path, visible] : m_visible) {
            if (visible.get() == cell)
                return path;
        }
        return std::nullopt;
    }

private:
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> m_pool;
    VisibleCells m_visible;
};

}
