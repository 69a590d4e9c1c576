#pragma once
// Stand-ins for the theme file's grid colours and the theme's grid font until the themes and
// the dealer books land on this branch; same names and arguments, folded at merge.

#include <QFont>
#include <QString>

namespace grid {
class DataGrid;
}

namespace mdlMainGenericCode {
// The theme's grid colours and fonts ("Pelk CLASSIC" for an empty name); with forceSizes the
// cell font is 12 points and the header font 8.
void SetDXDBGridColours(grid::DataGrid& grid, const QString& themeName, bool forceSizes,
                        bool firstColumn);
}  // namespace mdlMainGenericCode

struct ThemeFonts {
    static QFont gridFont();
};
