#pragma once
// The printed report of a data grid: its visible columns (display order, fitted to the page
// width) and rows in view, with the areas the grid's OnCreateReportArea handler fills: the
// report title on the first page, the page header and page footer on every page, the report
// footer on the last.

#include <QPageLayout>
#include <QPointer>
#include <QString>

class QPagedPaintDevice;

namespace grid {
class DataGrid;
}

namespace print {

class GridReport {
public:
    explicit GridReport(const grid::DataGrid& grid);

    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    QPageLayout::Orientation orientation() const { return orientation_; }

    // Draws every page on the device (a printer or a PDF writer); returns the page count.
    int render(QPagedPaintDevice& device) const;
    bool renderPdf(const QString& path) const;

private:
    QPointer<const grid::DataGrid> grid_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

}  // namespace print
