#pragma once
// The printed report of a data grid: its visible columns (display order, fitted to the page
// width, their text scaled with them) and rows in view, with the areas the grid's
// OnCreateReportArea handler fills: the report title on the first page, the page header and page
// footer on every page, the report footer on the last.

#include <QPageLayout>
#include <QPointer>
#include <QString>

#include <optional>

class QPagedPaintDevice;

namespace grid {
class DataGrid;
}

namespace print {

class GridReport {
public:
    explicit GridReport(const grid::DataGrid& grid);

    // Unset, the page turns to landscape when the grid's columns, at their size on screen, are
    // wider than a portrait page holds.
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    QPageLayout::Orientation orientationFor(const QPageLayout& page) const;

    // Draws every page on the device (a printer or a PDF writer); returns the page count.
    int render(QPagedPaintDevice& device) const;
    bool renderPdf(const QString& path) const;

private:
    QPointer<const grid::DataGrid> grid_;
    std::optional<QPageLayout::Orientation> orientation_;
};

}  // namespace print
