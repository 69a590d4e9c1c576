/*
 * Draws a grid as a paged report in a single pass over its rows. The page is turned first, then
 * the four areas are filled once by the grid's handler, and the pages are counted before anything
 * is drawn, because "Page 1 of 3" needs the total on page one. Two scales are at work: areas go
 * from report units to device pixels, columns from screen pixels to device pixels. Counting and
 * drawing share one rows-per-page rule, so they must change together.
 */
#include "widgets/print/GridReport.h"

#include <QFontInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/vb/ErrorHook.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/print/ReportArea.h"

namespace print {
namespace {

Qt::Alignment AreaAlignment(int alignment) {
    switch (alignment) {
        case 1:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case 2:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The grid's columns as they stand on screen, in screen pixels.
double ColumnsWidth(const grid::DataGrid& grid, const std::vector<int>& columns) {
    // Widths below one pixel count as one, the same floor the drawn cells use, so the scaled cells
    // add up to the page width.
    double total = 0;
    for (const int c : columns) {
        total += std::max(1, grid.view()->columnWidth(c));
    }
    return total;
}

}  // namespace

// The grid is held weakly: once it is destroyed, render returns 0 and orientationFor gives the set
// orientation or portrait.
GridReport::GridReport(const grid::DataGrid& grid) : grid_(&grid) {}

// A set orientation wins. Otherwise the page is measured as portrait whatever way it lies now, so
// a second render on a device already turned to landscape decides the same. Columns of 960 pixels
// at 96 dpi need 10 inches, more than A4's 8.27, and give landscape.
QPageLayout::Orientation GridReport::orientationFor(const QPageLayout& page) const {
    if (orientation_ || !grid_) {
        return orientation_.value_or(QPageLayout::Portrait);
    }
    QPageLayout portrait = page;
    portrait.setOrientation(QPageLayout::Portrait);
    const double inches =
        ColumnsWidth(*grid_, grid_->visibleColumns()) / std::max(1, grid_->view()->logicalDpiX());
    return inches > portrait.paintRect(QPageLayout::Inch).width() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait;
}

int GridReport::render(QPagedPaintDevice& device) const {
    if (!grid_) {
        return 0;
    }
    const grid::DataGrid& grid = *grid_;
    QPageLayout layout = device.pageLayout();
    const QPageLayout::Orientation orientation = orientationFor(layout);
    layout.setOrientation(orientation);
    // Comes before the painter starts and before the device's width and height are read, since
    // turning the page swaps them.
    device.setPageLayout(layout);
    const bool portrait = orientation == QPageLayout::Portrait;

    // Each area once, from the grid's handler, as the report builds it.
    const auto makeArea = [&](int kind) {
        ReportArea area(kind, portrait);
        // Without a handler the area stays empty and takes no height.
        if (grid.events.OnCreateReportArea) {
            err::CatchAndReport(grid.objectName() + QStringLiteral("_OnCreateReportArea"),
                                [&] { grid.events.OnCreateReportArea(area, kind); });
        }
        return area;
    };
    const ReportArea title = makeArea(kReportTitle);
    const ReportArea header = makeArea(kPageHeader);
    const ReportArea pageFooter = makeArea(kPageFooter);
    const ReportArea reportFooter = makeArea(kReportFooter);

    QPainter painter(&device);
    const QRectF page(0, 0, device.width(), device.height());
    // Device pixels per report unit: a portrait page 2295 pixels wide gives 3, so an area 40 units
    // high takes 120.
    const double unit = page.width() / (portrait ? 765.0 : 1000.0);
    const std::vector<int> columns = grid.visibleColumns();
    const double totalWidth = ColumnsWidth(grid, columns);
    // Columns are stretched or shrunk to fill the page: 500 screen pixels on a 2000 pixel page
    // give 4. With no visible columns the factor is 1, which avoids a division by zero.
    const double scale = totalWidth > 0 ? page.width() / totalWidth : 1.0;
    // The text shrinks with the columns, so what fits its column on screen fits it on paper;
    // a narrow grid stretched over the page keeps its text at its own size.
    const double natural =
        static_cast<double>(device.logicalDpiY()) / std::max(1, grid.view()->logicalDpiY());
    QFont font = grid.view()->font();
    // QFontInfo gives a pixel size even for a font set in points. From 96 to 300 dpi natural is
    // 3.125, so a 13 pixel font becomes 40 at scale 4 and 26 at scale 2.
    font.setPixelSize(std::max(
        1, static_cast<int>(std::floor(QFontInfo(font).pixelSize() * std::min(scale, natural)))));
    painter.setFont(font);
    const double rowHeight = painter.fontMetrics().height() * 1.4;
    // The cells' inner margin as on screen, so a right-aligned caption keeps clear of the next.
    const double pad = std::max(2.0, 3 * std::min(scale, natural));

    const int rows = grid.rowCount();
    const double titleHeight = title.height() * unit;
    const double headerHeight = header.height() * unit;
    const double footerHeight = pageFooter.height() * unit;
    const double fixed = headerHeight + rowHeight + footerHeight;
    // At least one row per page, so the counting loop ends even when the areas fill the page. With
    // height 3000, fixed 400, title 200 and rows of 50, the first page takes 48 rows and later
    // ones 52: 100 rows need two pages, 101 need three. No rows still give one page.
    const auto rowsOn = [&](bool first) {
        const double room = page.height() - fixed - (first ? titleHeight : 0);
        return std::max(1, static_cast<int>(std::floor(room / rowHeight)));
    };
    int pages = 1;
    for (int left = rows - rowsOn(true); left > 0; left -= rowsOn(false)) {
        ++pages;
    }

    // Page numbers are put into words here, as the areas are built once and shared by all pages.
    const auto drawArea = [&](const ReportArea& area, double top, int pageNo) {
        for (const ReportArea::Text& t : area.texts()) {
            const QRectF r(t.rect.x() * unit, top + t.rect.y() * unit, t.rect.width() * unit,
                           t.rect.height() * unit);
            const QString text =
                t.pageNumbers
                    ? (t.style == 2 ? QStringLiteral("Page %1 of %2").arg(pageNo).arg(pages)
                                    : QStringLiteral("Page %1").arg(pageNo))
                    : t.text;
            painter.drawText(r, static_cast<int>(AreaAlignment(t.alignment)), text);
        }
        return area.height() * unit;
    };

    int row = 0;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1) {
            device.newPage();
        }
        double y = 0;
        if (p == 1) {
            y += drawArea(title, y, p);
        }
        y += drawArea(header, y, p);
        // Column captions.
        double x = 0;
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        for (const int c : columns) {
            const double w = std::max(1, grid.view()->columnWidth(c)) * scale;
            const QRectF cell(x, y, w, rowHeight);
            painter.drawRect(cell);
            painter.drawText(
                cell.adjusted(pad, 0, -pad, 0), static_cast<int>(grid.column(c).headerAlignment),
                painter.fontMetrics().elidedText(grid.column(c).caption, Qt::ElideRight,
                                                 static_cast<int>(w - 2 * pad)));
            x += w;
        }
        painter.setFont(font);
        y += rowHeight;
        const int last = std::min(rows, row + rowsOn(p == 1));
        for (; row < last; ++row) {
            // The loop counts rows as the grid shows them; displayText wants the table's own row.
            const int tableRow = grid.tableRow(row);
            x = 0;
            for (const int c : columns) {
                const double w = std::max(1, grid.view()->columnWidth(c)) * scale;
                const QRectF cell(x, y, w, rowHeight);
                painter.setPen(QColor(160, 160, 160));
                painter.drawRect(cell);
                // The pen also colours text, so it goes back to black after the grey border.
                painter.setPen(Qt::black);
                const QString text = painter.fontMetrics().elidedText(
                    grid.displayText(tableRow, c), Qt::ElideRight, static_cast<int>(w - 2 * pad));
                painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                                 static_cast<int>(grid.column(c).alignment), text);
                x += w;
            }
            y += rowHeight;
        }
        if (p == pages) {
            y += drawArea(reportFooter, y, p);
        }
        // Placed from the bottom edge, so it stays put however few rows the page has.
        drawArea(pageFooter, page.height() - footerHeight, p);
    }
    return pages;
}

bool GridReport::renderPdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("Pelk"));
    return render(writer) > 0;
}

}  // namespace print
