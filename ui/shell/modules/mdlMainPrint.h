#pragma once
// Grid printing, the print preview and the window search of the main module. GUI thread only.

#include <QString>

#include <cstdint>

class QWidget;

namespace grid {
class DataGrid;
}
namespace print {
class ReportArea;
}
namespace vb {
template <typename T>
class Array;
}

namespace mdlMain {

// Grid printing. SetPrintProperties fills one report area of a printable grid (from its
// OnCreateReportArea): the centred title, the two header lines and the page numbers.
void SetPrintProperties(print::ReportArea& area, int32_t kind, const QString& title,
                        const QString& line1, const QString& line2);
// The same with the usual header lines: "Investor ID :" and the investor for an investor's
// log-on, else "Trader ID :" and the user name in edition 4, else nothing; then the date and time.
void SetUserPrintProperties(print::ReportArea& area, int32_t kind, const QString& title);
// The header's date line: "Date and Time : " and the time now, dd/mm/yyyy hh:mm:ss.
QString PrintDateTimeLine();
// Opens the grid's print preview in the main window (closing the one opened before), or says
// "Printer Not Available"; then the grid's data set goes to its first record.
void ShowGridPrintPreview(grid::DataGrid& grid);
// The handle of the last print preview frame found (0: none).
int32_t& RememberedPreview();
// Window search by Like patterns on title and class name, children before their parents:
// handles(0) stays 0 and handles(1..n) hold the matches; returns the last match, 0 when none.
// Parent 0 searches every window.
int32_t FindWindowLike(vb::Array<int32_t>& handles, int32_t parent, const QString& textPattern,
                       const QString& classPattern);
// The alert window's minimum size: it cannot be made smaller than its first size.
void InstallMinTrackSize(QWidget& window, int widthPx, int heightPx);
extern int32_t AlertMinTrackWidth;
extern int32_t AlertMinTrackHeight;
extern bool AlertOldWndProc;

}  // namespace mdlMain
