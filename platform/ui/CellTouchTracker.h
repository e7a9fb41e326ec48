#pragma once

#include "platform/ui/CellRecycler.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace platform {

// The cell a finger went down on in a scrolling list: highlighted while the finger
// stays on it, and a tap once it lifts there. Held weakly, so a cell reloaded away
// under the finger is simply forgotten.
template<typename Cell>
class CellTouchTracker {
public:
    void began(const View& list, const CellRecycler<Cell>& cells, const Touches& touches, bool allowsSelection)
    {
        m_cell.reset();
        if (touches.empty() || !allowsSelection)
            return;
        if (auto cell = cellForTouch(list, cells, touches.front())) {
            cell->setHighlighted(true);
            m_cell = cell;
        }
    }

    void moved(const Touches& touches)
    {
        auto cell = m_cell.lock();
        if (!cell || touches.empty())
            return;
        if (!cell->bounds().contains(touches.front().locationInView(cell.get()))) {
            cell->setHighlighted(false);
            m_cell.reset();
        }
    }

    // The index path tapped: the finger lifted on the cell it went down on, still in sight.
    std::optional<IndexPath> ended(const CellRecycler<Cell>& cells, const Touches& touches)
    {
        auto cell = m_cell.lock();
        m_cell.reset();
        if (!cell || touches.empty())
            return std::nullopt;
        cell->setHighlighted(false);
        auto path = cells.indexPathOf(cell.get());
        if (!path || !cell->bounds().contains(touches.front().locationInView(cell.get())))
            return std::nullopt;
        return path;
    }

    void cancelled()
    {
        if (auto cell = m_cell.lock())
            cell->setHighlighted(false);
        m_cell.reset();
    }

    void reset() { m_cell.reset(); }

private:
    // The list's own cell the touch landed in; nullptr for anything else the list holds.
    static std::shared_ptr<Cell> cellForTouch(const View& list, const CellRecycler<Cell>& cells, const Touch& touch)
    {
        auto hit = touch.view.lock();
        for (View* view = hit.get(); view && view != &list; view = view->superview()) {
            if (view->superview() == &list) {
                auto* cell = dynamic_cast<Cell*>(view);
                if (!cell || !cells.indexPathOf(cell))
                    return nullptr;
                return cell->template sharedThis<Cell>();
            }
        }
        return nullptr;
    }

    std::weak_ptr<Cell> m_cell;
};

}
