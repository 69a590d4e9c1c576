#pragma once
// What the watch grid's keys and right-click start: the key map by edition and modifier, and the
// state of the main window's watch menu items for the selected row.

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace watch {

enum class RowKind { Empty, Plain, Derivative, Spread, Ipo };
// Decided on the row's instrument name ("InSymbol").
RowKind KindOf(const QString& inSymbol);
bool IsDerivative(const QString& inSymbol);

// Modifier codes of the grid: -1 none, 0 Shift, 1 Alt, 2 Ctrl (Ctrl+Shift arrives as Shift).
// The commands a key starts, in order. Names ending in "_Click" and the other names are the
// watch's commands; "Home", "End", "Escape", "DeleteScrip", "RowMenuRefresh" are handled by the
// window itself, "enable:<item>" and "disable:<item>" set a main-window item, and
// "if:<item>:<command>" runs the command only while that item is enabled.
QStringList KeyDownCommands(int32_t key, int32_t modifier, int32_t edition,
                            const QString& inSymbol);

struct ItemState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
};
using MenuState = std::map<QString, ItemState>;
// The items of the context menu as a right-click on the row sets them.
MenuState ContextMenuState(const QString& inSymbol, const QString& derivMark, int32_t edition,
                           bool slSegmentEnabled);

// Up and Down: the two items set from the row current before the move.
MenuState RowMenuState(const QString& inSymbol, int32_t edition);
// The first left click after a watch loaded.
MenuState FirstClickMenuState(const QString& inSymbol, int32_t edition);

// The link items of the context menu (shown only; the caller hid all four first).
MenuState LinkItemsState(const QString& symbol, const QString& exchange);

}  // namespace watch

namespace watch {

// What SizeMe reads of the main window and the ticker windows (twips).
struct MainArea {
    bool minimised = false;
    double scaleWidth = 0, scaleHeight = 0, width = 0, height = 0;
    bool messageCentre = false, messageEnlarged = false;
    double messageHeight = 0;
    bool toolBar = true;
    double toolBarHeight = 0;
    bool statusBar = true;
    double statusHeight = 0;
    struct Ticker {
        bool open = false, visible = false;
        double height = 0;
    } ticker, rolling, custom;
};
struct WatchRect {
    double left = 0, top = 0, width = 0, height = 0;
};
// The watch kept inside the free part of the main window's client area.
WatchRect SizeMe(const MainArea& area, WatchRect watch);

}  // namespace watch
