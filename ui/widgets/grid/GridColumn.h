#pragma once
// A data-grid column and band as the windows define them.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace grid {

enum class SortState { None, Ascending, Descending };

struct GridColumn {
    QString name;       // the column's object name
    QString caption;    // header text
    QString fieldName;  // the table field shown
    int width = 80;     // pixels
    // The widest value the column is made for ("9,999,999.99" for a price column): a column
    // added narrower than it, or than its caption, is widened to show them whole.
    QString widestValue;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int decimalPlaces = -1;  // -1: the value as it stands
    QString displayFormat;   // a Format pattern ("#######0.00"), empty for none
    // A field whose value gives each row's decimal places for this column's number (a price
    // column of rows of several markets); empty for none. The window's own: a saved layout
    // neither keeps nor replaces it.
    QString decimalsField;
    bool visible = true;
    bool disableSorting = false;
    bool disableCustomizing = false;  // locked: the user cannot hide it
    bool disableDragging = false;
    bool noFilterDropDown = false;
    bool groupingAllowed = true;
    // Takes no share of the grid's spare width (an entry cell that holds one sign).
    bool keepsWidth = false;
    // The user dragged its width: it keeps that width instead of following its values.
    bool sizedByUser = false;
    int summaryFooterType = 0;  // 1: the sum of the rows in view
    QString summaryFooterFormat;
    std::optional<QFont> font;
    std::optional<QColor> textColour;
    SortState sorted = SortState::None;
    int band = -1;  // index of its band, -1 for none
    int bandRow = 0;
};

struct GridBand {
    QString name;
    QString caption;
    bool visible = true;
    bool locked = false;
    int rowCount = 1;  // column rows inside the band
};

// Colours and looks of the whole grid; invalid colours keep the style's own.
struct GridAppearance {
    QColor background;
    QColor gridLineColour;
    bool gridLines = true;
    QColor headerBackground;
    QColor headerText;
    std::optional<QFont> headerFont;
    QColor selectedBackground;
    QColor selectedText;
    QColor groupRowColour;
    QColor groupPanelColour;
    int rowHeight = 0;   // pixels, 0: the style's
    int scrollBars = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
};

}  // namespace grid
