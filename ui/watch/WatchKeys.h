#pragma once
// What the watch grid's keys and right-click start: the key map by edition and modifier, and the
// state of the main window's watch menu items for the selected row.

#include <QString>
#include <QStringList>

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

}  // namespace watch
