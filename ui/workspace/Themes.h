#pragma once
// Grid themes of themes.ini: sections of 23 keys read by position (never by key name), the
// record a data grid takes from a theme, the theming of data grids and of a market watch's two
// quote grids, and the lookups of which theme a watch list, a watch caption or a saved depth
// window uses. GUI thread only; all reading goes through the shared themes.ini cursor.

#include <QString>
#include <QStringList>

#include <cstdint>

#include "core/themes/ThemeValues.h"

class frmMW;
namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace workspace {

// An absent or empty section leaves the record as it was; a short section or a bad value
// stops at that key with a report and keeps what was read.
void GetDXDBGridValuesFromINI(GridThemeRec& record, const QString& theme);
void SetDXDBGridColours(grid::DataGrid& grid, QString theme);
// With forceSizes the cell font is 12 points and the header 8, else the theme's sizes; with
// firstColumn the first column takes the theme's first-column colours and font.
void SetDXDBGridColours(grid::DataGrid& grid, QString theme, bool forceSizes, bool firstColumn);

QString GetWatchListTheme(const QString& watchList);
QString GetWorkSpaceTheme(const QString& workspace, const QString& instrumentKey);
bool IsThemeUsed(const QString& theme);

// The watch's quote grid grdMW; a window that is not "frmMW" or a theme without keys changes
// nothing. A failure is raised to the caller, with the steps before it applied.
void ApplyMWColumnColours(forms::FormBase& watch, const QString& themeName);
// The field/value grid grdMW1; ends silently on a failure.
void ApplyMWFieldGridColours(forms::FormBase& watch, const QString& themeName);
// Both grids in the default theme's reset values: the look a watch keeps when its theme is
// missing from themes.ini (or the file is not there yet), readable rather than the grids' own.
void ApplyMWDefaultColours(frmMW& watch);

}  // namespace workspace
