#pragma once

// What a grid shows at a point of its viewport, whichever of its views (the grid itself or a pane
// of frozen cells laid over it) lies on top there: the cell in grid coordinates (row 0 is the
// header row), or {-1, -1} where no cell is shown.
#include "common/grid/grid_widget.h"

#include <QHeaderView>
#include <utility>

inline std::pair<int, int> cellShownAt(const GridWidget& grid, QPoint inViewport)
{
    const QPoint inGrid = grid.viewport()->mapTo(&grid, inViewport);
    QWidget* top = grid.childAt(inGrid);
    auto* view = top ? qobject_cast<QAbstractItemView*>(top->parentWidget()) : nullptr;
    if (!view || top != view->viewport())
        return {-1, -1};
    if (auto* header = qobject_cast<QHeaderView*>(view)) {
        const int col = header->logicalIndexAt(top->mapFrom(&grid, inGrid));
        return {col < 0 ? -1 : 0, col};
    }
    const QModelIndex index = view->indexAt(top->mapFrom(&grid, inGrid));
    return index.isValid() ? std::pair{index.row() + 1, index.column()} : std::pair{-1, -1};
}
