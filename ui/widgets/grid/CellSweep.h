#pragma once
// The cells a paint region of a table view covers, for a view that paints its cells with its own
// loop instead of a style option and a delegate call per cell.

#include <QHeaderView>
#include <QRect>
#include <QRegion>
#include <QTableView>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace grid {

// Calls `cell(row, column, rect)` (logical indexes; the rectangle less `gridSize` on its right
// and bottom) once for each cell of the region, however many of its rectangles the cell lies
// in, and `swept(area, top, bottom, left, right)` after each rectangle's cells with the
// rectangle cut to the cells and the visual rows and columns it spans. `outside(rect)` gets the
// parts of a rectangle right of the last column and below the last row. Hidden rows and columns
// are skipped. Left to right only.
template <class Outside, class Cell, class Swept>
void SweepCells(const QTableView& view, const QRegion& region, int gridSize, Outside&& outside,
                Cell&& cell, Swept&& swept) {
    const QHeaderView* h = view.horizontalHeader();
    const QHeaderView* v = view.verticalHeader();
    if (h->count() == 0 || v->count() == 0) {
        for (const QRect& dirty : region) {
            outside(dirty);
        }
        return;
    }
    const int lastX = h->length() - h->offset() - 1;
    const int lastY = v->length() - v->offset() - 1;
    const int firstRow = std::max(v->visualIndexAt(0), 0);
    int lastRow = v->visualIndexAt(v->height());
    lastRow = lastRow < 0 ? v->count() - 1 : lastRow;
    const int firstCol = std::max(h->visualIndexAt(0), 0);
    int lastCol = h->visualIndexAt(h->width());
    lastCol = lastCol < 0 ? h->count() - 1 : lastCol;
    const int cols = lastCol - firstCol + 1;
    std::vector<uint8_t> drawn(static_cast<size_t>(std::max(0, (lastRow - firstRow + 1) * cols)));
    // The columns in sight, read from the header once for all the region's rectangles.
    struct Section {
        int logical = 0;
        int pos = 0;
        int size = 0;
        bool hidden = false;
    };
    const auto section = [&](int visual) {
        const int logical = h->logicalIndex(visual);
        return Section{logical, view.columnViewportPosition(logical), view.columnWidth(logical),
                       h->isSectionHidden(logical)};
    };
    std::vector<Section> inSight;
    inSight.reserve(static_cast<size_t>(std::max(0, cols)));
    for (int visual = firstCol; visual <= lastCol; ++visual) {
        inSight.push_back(section(visual));
    }
    for (QRect dirty : region) {
        if (dirty.right() > lastX) {
            outside(
                QRect(QPoint(std::max(dirty.left(), lastX + 1), dirty.top()), dirty.bottomRight()));
        }
        if (dirty.bottom() > lastY && dirty.left() <= lastX) {
            outside(QRect(QPoint(dirty.left(), std::max(dirty.top(), lastY + 1)),
                          QPoint(std::min(dirty.right(), lastX), dirty.bottom())));
        }
        dirty.setBottom(std::min(dirty.bottom(), lastY));
        dirty.setRight(std::min(dirty.right(), lastX));
        if (!dirty.isValid()) {
            continue;
        }
        const int left = std::max(h->visualIndexAt(dirty.left()), 0);
        int right = h->visualIndexAt(dirty.right());
        right = right < 0 ? h->count() - 1 : right;
        const int top = v->visualIndexAt(dirty.top());
        int bottom = v->visualIndexAt(dirty.bottom());
        bottom = bottom < 0 ? v->count() - 1 : bottom;
        if (top < 0 || top > bottom) {
            continue;
        }
        for (int visualRow = top; visualRow <= bottom; ++visualRow) {
            const int row = v->logicalIndex(visualRow);
            if (v->isSectionHidden(row)) {
                continue;
            }
            const int y = view.rowViewportPosition(row);
            const int height = view.rowHeight(row) - gridSize;
            for (int visualCol = left; visualCol <= right; ++visualCol) {
                const int at = visualCol - firstCol;
                const int bit = (visualRow - firstRow) * cols + at;
                if (at < 0 || at >= cols || bit < 0 || bit >= static_cast<int>(drawn.size()) ||
                    drawn[static_cast<size_t>(bit)] != 0) {
                    continue;
                }
                drawn[static_cast<size_t>(bit)] = 1;
                const Section& column = inSight[static_cast<size_t>(at)];
                if (!column.hidden) {
                    cell(row, column.logical, QRect(column.pos, y, column.size - gridSize, height));
                }
            }
        }
        swept(dirty, top, bottom, left, right);
    }
}

}  // namespace grid
