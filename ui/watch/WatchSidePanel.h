#pragma once
// The market watch window's side panel: the field grid grdMW1 and the quick depth grdThis of
// the selected row, and the depth level an order from the quick depth is priced and sized at.

#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>

namespace controls {
class IQuoteGrid;
}
namespace grid {
class DataGrid;
}
class QWidget;

namespace watch {

class WatchSidePanel {
public:
    // A level's prices and quantities (cumulative after a double-click).
    struct Level {
        double buyPrice = 0, buyQty = 0, sellPrice = 0, sellQty = 0;
    };
    // A double-clicked level and whether the click was on its buy side.
    struct Pick {
        Level level;
        bool buySide = false;
    };

    // Makes both grids on the window; the field grid is missing when the quote grid could not
    // be made.
    explicit WatchSidePanel(QWidget& window);

    controls::IQuoteGrid* fields() const { return fields_; }
    grid::DataGrid& depth() const { return *depth_; }

    // The field names and values of the watch's selected row.
    void fill(controls::IQuoteGrid& watch);
    void fillFieldNames();
    // The quick depth of the watch's selected row; empty without rows.
    void fillQuickDepth(controls::IQuoteGrid& watch);
    // The quick depth in a theme, its text grown by the scale, its sides readable on the
    // theme's background.
    void applyTheme(const QString& theme, double scale);
    // Once the panel has its size: the quick depth's text no larger than lets its five levels
    // and a price of five digits and two decimals show whole.
    void fitText();

    // Where the last button came up on the quick depth.
    void pointerUp(QPoint at) { pointer_ = at; }
    // The focused level, its own quantities.
    Level focusedLevel() const;
    // The level under the last pointer; none off the rows.
    std::optional<Pick> pickAtPointer() const;

    const Level& chosen() const { return chosen_; }
    void choose(const Level& level) { chosen_ = level; }

private:
    controls::IQuoteGrid* fields_ = nullptr;
    grid::DataGrid* depth_ = nullptr;
    double themePoints_ = 0;
    // What the quick depth was last filled from, and the table as that fill left it: the
    // selected row's levels often stay while its other prices move.
    struct DepthSource {
        QString symbol, instrument, buy, sell;
        uint64_t version = 0;
        bool operator==(const DepthSource&) const = default;
    };
    std::optional<DepthSource> filledFrom_;
    QPoint pointer_;
    Level chosen_;
};

}  // namespace watch
