#pragma once
// What other areas ask of the grid themes of themes.ini.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace modules {

// The theme editor opened for a watch (its window id the argument), which the watch's pop-up
// menu and its key map reach by name.
inline constexpr char kThemeEditorProcedure[] = "frmMW.miThemeEditor_Click";

class ThemeCalls {
public:
    virtual ~ThemeCalls() = default;
    // With forceSizes the cell font is 12 points and the header 8, else the theme's sizes; with
    // firstColumn the first column takes the theme's first-column colours and font.
    virtual void SetGridColours(grid::DataGrid& grid, const QString& theme, bool forceSizes,
                                bool firstColumn) = 0;
    // The two grids of a market watch: the default theme's reset values, the theme's columns
    // of its quote grid (a failure raised to the caller), the theme of its field grid.
    virtual void ApplyMWDefaultColours(forms::FormBase& watch) = 0;
    virtual void ApplyMWColumnColours(forms::FormBase& watch, const QString& theme) = 0;
    virtual void ApplyMWFieldGridColours(forms::FormBase& watch, const QString& theme) = 0;
};

template <>
class NotLoaded<ThemeCalls> : public ThemeCalls {
public:
    void SetGridColours(grid::DataGrid&, const QString&, bool, bool) override {
        NotAvailable(QStringLiteral("SetDXDBGridColours"));
    }
    void ApplyMWDefaultColours(forms::FormBase&) override {
        NotAvailable(QStringLiteral("ApplyMWDefaultColours"));
    }
    void ApplyMWColumnColours(forms::FormBase&, const QString&) override {
        NotAvailable(QStringLiteral("ApplyMWColumnColours"));
    }
    void ApplyMWFieldGridColours(forms::FormBase&, const QString&) override {
        NotAvailable(QStringLiteral("ApplyMWFieldGridColours"));
    }
};

inline ThemeCalls& Themes() {
    return AreaCalls<ThemeCalls>::Get();
}

// The sizes a theme's cells and header take when its sizes are forced.
constexpr double kForcedCellPoints = 12;
constexpr double kForcedHeaderPoints = 8;

// The theme with its 12-point cells and 8-point header as a window whose text is scaled by
// `scale` shows them. The cells are given their font on the view: the grid's style sheet keeps
// the grid's own from them.
void SetScaledGridColours(grid::DataGrid& grid, const QString& theme, double scale);

}  // namespace modules
