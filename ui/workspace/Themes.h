#pragma once
// Grid themes of themes.ini: sections of 23 keys read by position (never by key name), the
// record a data grid takes from a theme, the theming of data grids and of a market watch's two
// quote grids, and the lookups of which theme a watch list, a watch caption or a saved depth
// window uses. GUI thread only; all reading goes through the shared themes.ini cursor.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace workspace {

inline const QString kDefaultTheme = QStringLiteral("Pelk CLASSIC");

// The 23 keys of a theme in their fixed order, and what Reset Default writes.
extern const char* const kThemeKeys[23];
extern const char* const kResetValues[23];

// Sections of themes.ini that are not themes (compared exactly).
bool IsThemeSection(const QString& section);

struct GridThemeRec {
    int32_t BackColour = 0;
    int32_t GridLineColour = 0;
    int32_t FontColour = 0;
    int32_t HighlightColour = 0;
    int32_t HighlightTextColour = 0;
    QString FontName;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int16_t FontSize = 0;
    int32_t FirstColumnColour = 0;
    int32_t FirstColumnTextColour = 0;
    QString FirstColumnFontName;
    int16_t FirstColumnFontSize = 0;
    bool FirstColumnFontBold = false;
    bool FirstColumnFontItalic = false;
    bool FirstColumnFontUnderline = false;
    int32_t HeaderFontColour = 0;
    int32_t HeaderBackColour = 0;
    QString HeaderFontName;
    bool HeaderFontBold = false;
    bool HeaderFontItalic = false;
    bool HeaderFontUnderline = false;
    int16_t HeaderFontSize = 0;
};

// The value conversions of a theme: the leading number rounded (overflow outside 32 or 16
// bits), and a flag word ("True"/"False" in any case, or a number; anything else error 13).
int32_t ThemeColour(const QString& text);
int16_t ThemeSize(const QString& text);
bool ThemeFlag(const QString& text);

// An absent or empty section leaves the record as it was; a short section or a bad value
// stops at that key with a report and keeps what was read.
void GetDXDBGridValuesFromINI(GridThemeRec& record, const QString& theme);
void SetDXDBGridColours(grid::DataGrid& grid, QString theme);
// With forceSizes the cell font is 12 points and the header 8, else the theme's sizes; with
// firstColumn the first column takes the theme's first-column colours and font.
void SetDXDBGridColours(grid::DataGrid& grid, QString theme, bool forceSizes, bool firstColumn);

QString GetWatchListTheme(const QString& watchList);
QString GetThemeFromCaption(const QString& caption);
QString GetWorkSpaceTheme(const QString& workspace, const QString& instrumentKey);
bool IsThemeUsed(const QString& theme);

// The watch's quote grid grdMW; a window that is not "frmMW" or a theme without keys changes
// nothing. A failure is raised to the caller, with the steps before it applied.
void ApplyMWColumnColours(forms::FormBase& watch, const QString& themeName);
// The field/value grid grdMW1; ends silently on a failure.
void ApplyMWFieldGridColours(forms::FormBase& watch, const QString& themeName);

}  // namespace workspace
